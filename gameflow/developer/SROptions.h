#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/debug/DeveloperOptions.h"

namespace Pellow {

// The game's developer options, listed by the options panel under "Utilities", "Zone", "Levels",
// "Level String" and "Time": erase progress, restart, switch the jump type, adverts and the tap hint,
// show the main menu's developer buttons, go to a zone, a level or a level key, move the clock on.
// One instance, made at start-up only where developer tools are allowed.
class SROptions {
public:
    // Makes the instance once (Level 1) and registers it with the panel; nothing, and no instance,
    // where developer tools are not allowed.
    static void OnStartup();
    static SROptions* Current() { return _current; }
    // Unregisters and drops the instance (tests). Otherwise it lives until the process ends, and is not
    // torn down after the engine it is registered with.
    static void Shutdown();

    SROptions();
    ~SROptions();

    // ---- Utilities ----
    void ResetProgress();
    void RestartGame();
    void ToggleJumpType();
    void ToggleAdverts();
    void ToggleTapToJumpText();
    // Flips whether the main menu shows its next and previous level buttons and announces
    // "DeveloperButtons"; the main menu follows the flag.
    void ToggleDeveloperButtons();
    bool DeveloperButtonsVisible() const { return _developerButtons; }

    // ---- Zone, Levels, Level String, Time ----
    int Zone = 0;
    int Level = 1;
    std::string UniqueLevelString;
    int Days = 0;
    int Hours = 0;
    // Restarts at the first level of the main campaign's map at position Zone; a position outside the
    // campaign's maps is refused with a log.
    void GoToMainCampaignZone();
    // Plays the developer test map (the first map of the test levels configuration) outside the
    // campaign.
    void GoToTestScene();
    void GoToLevel();
    // Finds the text (in any case) among every map's level keys and restarts at that level.
    void GoToUniqueLevelString();
    void SkipDays();
    void SkipHours();

    // ---- Default ----
    // A button that switches the player's A/B cohort (the analytics service adds one per cohort).
    void AddABCohortSwitch(const std::string& title, std::function<void()> action);

    // Raised with the instance and the option's name after a change, then the panel's notification.
    vb::Event<SROptions*, const std::string&> PropertyChanged;
    void OnPropertyChanged(const std::string& name);

    vb::DeveloperOptions& options() { return _options; }

private:
    static inline SROptions* _current = nullptr;
    vb::DeveloperOptions _options{"SROptions"};
    bool _developerButtons = false;
};

}  // namespace Pellow
