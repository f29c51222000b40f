/*
 * Fills a developer options list with buttons and fields and carries out their actions through the
 * game's services and configs. OnStartup makes the instance and hands its list to the panel; the
 * constructor ties each entry to a method or a field, so a button works with the values the fields
 * hold when it is pressed. The jumps to a zone, level, key or test map end in GameController.
 * Services are looked up at each use and may be null, in which case the step that needs them is
 * left out.
 */
#include "gameflow/developer/SROptions.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/MapConfig.h"
#include "foundation/config/MonetizationConfig.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "foundation/time/TimeService.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/Map.h"
#include "liveops/MonetizationService.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/menu/MainMenuViewModel.h"
#include "ui/screens/InGameViewModel.h"

namespace Pellow {

using ServiceLocator::Service;

void SROptions::OnStartup() {
    // A repeated call keeps the existing instance, and with it the values typed into its fields.
    if (_current || !vb::DeveloperTools::Allowed()) return;
    _current = new SROptions();
    if (vb::DeveloperPanel* panel = vb::DeveloperPanel::Install()) panel->AddOptions(&_current->_options);
}

// Clearing the pointer lets a later OnStartup build a new instance. Calling this with no instance
// does nothing, as delete accepts null.
void SROptions::Shutdown() {
    delete _current;
    _current = nullptr;
}

// The lambdas hold this, so the object has to stay at one address for as long as its list is in
// use.
SROptions::SROptions() {
    auto& o = _options;
    o.AddButton("Utilities", "ResetProgress", [this] { ResetProgress(); });
    o.AddButton("Utilities", "RestartGame", [this] { RestartGame(); });
    o.AddButton("Utilities", "ToggleJumpType", [this] { ToggleJumpType(); });
    o.AddButton("Utilities", "ToggleAdverts", [this] { ToggleAdverts(); });
    o.AddButton("Utilities", "ToggleTapToJumpText", [this] { ToggleTapToJumpText(); });
    o.AddButton("Utilities", "ToggleDeveloperButtons", [this] { ToggleDeveloperButtons(); });
    o.AddInt("Zone", "Zone", [this] { return Zone; }, [this](int v) { Zone = v; });
    o.AddButton("Zone", "GoToMainCampaignZone", [this] { GoToMainCampaignZone(); });
    o.AddButton("Zone", "GoToTestScene", [this] { GoToTestScene(); });
    o.AddInt("Levels", "Level", [this] { return Level; }, [this](int v) { Level = v; });
    o.AddButton("Levels", "GoToLevel", [this] { GoToLevel(); });
    o.AddText("Level String", "UniqueLevelString", [this] { return UniqueLevelString; },
              [this](const std::string& v) { UniqueLevelString = v; });
    o.AddButton("Level String", "GoToUniqueLevelString", [this] { GoToUniqueLevelString(); });
    o.AddInt("Time", "Days", [this] { return Days; }, [this](int v) { Days = v; });
    o.AddInt("Time", "Hours", [this] { return Hours; }, [this](int v) { Hours = v; });
    o.AddButton("Time", "SkipDays", [this] { SkipDays(); });
    o.AddButton("Time", "SkipHours", [this] { SkipHours(); });
    // A field changed through the panel is announced as a change of this container too.
    o.AddPropertyChangedListener([this](const std::string& name) { PropertyChanged.Invoke(this, name); });
}

// The panel was given a pointer to a list inside this object, so it must be taken back before the
// memory goes.
SROptions::~SROptions() {
    if (vb::DeveloperPanel* panel = vb::DeveloperPanel::Get()) panel->RemoveOptions(&_options);
}

// The title is the identity: a second call with the same title drops its action and leaves the
// first one in place.
void SROptions::AddABCohortSwitch(const std::string& title, std::function<void()> action) {
    // A restart that wiped the stored settings adds the switches again; the panel keeps one of each.
    if (_options.Find(title)) return;
    _options.AddButton("Default", title, std::move(action));
}

void SROptions::OnPropertyChanged(const std::string& name) {
    // The panel's listeners raise PropertyChanged first (added first), then the panel refreshes.
    _options.NotifyPropertyChanged(name);
}

// Deletes all stored settings, not just a level number, and does so before the restart at level 1.
void SROptions::ResetProgress() {
    vb::Log::Info("Restting progress");
    vb::StoredSettings::DeleteAll();
    if (GameController* game = Service<GameController>::Get()) game->SetLevelAndRestart(1);
}

// Wipes the stored settings too, but then restarts through the loading controller instead of going
// to a given level. The settings are deleted even if that controller is not found.
void SROptions::RestartGame() {
    vb::Log::Info("Restarting the game...");
    vb::StoredSettings::DeleteAll();
    if (LoadingController* loading = Service<LoadingController>::Get())
        loading->UnloadAllScenesAndRestart(ReloadGameReason::None);
    if (vb::DeveloperPanel* panel = vb::DeveloperPanel::Get()) panel->Hide();
}

// Flips the value in the config object itself, so code that reads the config afterwards sees the
// change; this method does not save it.
void SROptions::ToggleJumpType() {
    GameConfig* config = ConfigFinder::Instance()->GameConfig();
    if (!config) return;
    config->UseTapToJump = !config->UseTapToJump;
    vb::Log::Info(std::string("Tap to jump: ") + (config->UseTapToJump ? "True" : "False"));
}

void SROptions::ToggleAdverts() {
    MonetizationConfig* config = ConfigFinder::Instance()->MonetizationConfig();
    if (!config) return;
    config->ShowAds = !config->ShowAds;
    vb::Log::Info(std::string("Showing adverts: ") + (config->ShowAds ? "True" : "False"));
    // Changing the config does not by itself take down a banner already on screen, so that is
    // asked for here. Turning adverts on has no matching call.
    if (!config->ShowAds)
        if (MonetizationService* ads = Service<MonetizationService>::Get()) ads->HideBannerAd();
}

// The new state is derived from what the view model reports, so no second copy is kept here that
// could drift from it. Without an in-game view model in the stack nothing happens.
void SROptions::ToggleTapToJumpText() {
    UIService* ui = Service<UIService>::Get();
    ViewStack* stack = ui ? ui->ViewStack() : nullptr;
    if (InGameViewModel* inGame = stack ? stack->GetViewModel<InGameViewModel>() : nullptr)
        inGame->ToggleTapToJumpText(!inGame->ShowTapToJumpText());
}

void SROptions::ToggleDeveloperButtons() {
    // The flag flips even when no main menu is in the stack. The announcement comes last, so
    // listeners that ask DeveloperButtonsVisible read the new value.
    _developerButtons = !_developerButtons;
    if (auto* ui = Service<UIService>::Get())
        if (ViewStack* stack = ui->ViewStack())
            if (auto* menu = stack->GetViewModel<MainMenuViewModel>()) menu->SetDeveloperButtonsVisible(_developerButtons);
    OnPropertyChanged("DeveloperButtons");
}

void SROptions::GoToMainCampaignZone() {
    CampaignsConfig* campaigns = ConfigFinder::Instance()->CampaignsConfig();
    CampaignLevelsConfig* main = campaigns ? campaigns->MainCampaign : nullptr;
    const int maps = main ? static_cast<int>(main->Maps.size()) : 0;
    // Zone counts from 0: with 5 maps, 0 to 4 pass and 5 is refused, as is an empty slot. A
    // missing campaign gives maps = 0, which refuses every Zone before main is dereferenced.
    if (Zone < 0 || Zone >= maps || !main->Maps[Zone]) {
        vb::Log::Warning("Zone " + std::to_string(Zone) + " is not in the main campaign (" + std::to_string(maps) +
                         " maps)");
        return;
    }
    LevelController* levels = Service<LevelController>::Get();
    GameController* game = Service<GameController>::Get();
    if (!levels || !game) return;
    game->SetLevelAndRestart(levels->GetFirstLevelForZone(main->Maps[Zone]));
}

void SROptions::GoToTestScene() {
    CampaignLevelsConfig* tests = ConfigFinder::Instance()->LevelsTestConfig();
    MapConfig* config = tests && !tests->Maps.empty() ? tests->Maps.front() : nullptr;
    LevelController* levels = Service<LevelController>::Get();
    GameController* game = Service<GameController>::Get();
    // These pointers are checked before the routine starts, because its body uses them without
    // further checks.
    if (!config || !levels || !game) {
        vb::Log::Warning("No test map to go to");
        return;
    }
    // The test map is played outside the campaign, as a level of its own.
    vb::StartRoutine(game, [](GameController* game, LevelController* levels, MapConfig* config) -> vb::Routine {
        // Everything needed comes in as parameters, which are copied into the coroutine frame.
        // Captures would belong to the temporary lambda, which is gone by the time this wait ends.
        co_await levels->LoadNewMapRoutine(config);
        Map* map = levels->ActiveMap();
        ::Pellow::Level* level = map && !map->Levels().empty() ? map->Levels().front().get() : nullptr;
        // Covers both a load that left no active map and a map without levels.
        if (!level) {
            vb::Log::Error("The test map '" + config->SceneName + "' has no level");
            co_return;
        }
        game->LoadLevelOverrideAndRestart(map, level, false);
    }(game, levels, config));
}

void SROptions::GoToLevel() {
    if (GameController* game = Service<GameController>::Get()) game->SetLevelAndRestart(Level);
}

void SROptions::GoToUniqueLevelString() {
    if (UniqueLevelString.empty()) return;
    std::string key = UniqueLevelString;
    // Only the typed text is converted, so it matches keys stored in capitals. The unsigned char
    // parameter matters because toupper is undefined for negative char values.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    CampaignLevelsConfig* config = ConfigFinder::Instance()->LevelsConfig();
    LevelController* levels = Service<LevelController>::Get();
    GameController* game = Service<GameController>::Get();
    if (!config || !levels || !game) return;
    for (MapConfig* map : config->Maps) {
        if (!map) continue;
        // The smaller number bounds the search, so a map with LevelCount 10 but 8 keys is read
        // only up to the eighth.
        const int count = std::min<int>(map->LevelCount, static_cast<int>(map->LevelKeys.size()));
        for (int i = 1; i <= count; ++i)
            if (map->LevelKeys[i - 1] == key) {
                // i counts from 1 and is added to the map's first index: the third key of a map
                // whose index is 20 gives level 23.
                game->SetLevelAndRestart(i + levels->MapFirstLevelIndex(map));
                break;
            }
    }
}

// The log line is written even when no time service is found, so it does not prove that the clock
// moved. SkipHours works the same way.
void SROptions::SkipDays() {
    vb::Log::Info("Skipping time by " + std::to_string(Days) + "days");
    if (TimeService* time = Service<TimeService>::Get()) time->SkipForwardDay(Days);
}

void SROptions::SkipHours() {
    vb::Log::Info("Skipping time by " + std::to_string(Hours) + "hours");
    if (TimeService* time = Service<TimeService>::Get()) time->SkipForwardHour(Hours);
}

}  // namespace Pellow
