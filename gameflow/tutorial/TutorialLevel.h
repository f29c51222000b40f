#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/TutorialViewModel.h"

namespace Pellow {

class IncentiveText;
class TutorialLevelConfig;

// Coaches the player through the first jumps of the campaign: holds the player's input off until the
// right moment, slows time down, shows instructions with a dimmer and a pointing hand, and drives the
// in-level screen's hold state from the finger. Placed on the level object of the first levels; runs
// when such a level is activated while the campaign is at level 1 or 2.
class TutorialLevel : public vb::Component {
public:
    static constexpr const char* cSlowDownTimeTweenId = "Slow-Down-Time-Tween-ID";
    static constexpr const char* cSpeedUpTimeTweenId = "Speed-Up-Time-Tween-ID";
    static constexpr const char* cStopTimeTweenId = "Stop-Time-Tween-ID";
    static constexpr const char* cTextBounceInTweenId = "IncentiveTextBounceIn";
    static constexpr const char* cTextFadeOutTweenId = "IncentiveTextFadeOut";
    static constexpr const char* cHoldDownToFlipTerm = "hold-down-to-flip";
    static constexpr const char* cKeepHoldingDownTerm = "keep-holding-down";
    static constexpr const char* cReleaseToDunkTerm = "release-to-dunk";
    static constexpr const char* cCompleteValue = "complete";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(vb::FieldIO& io) override;

    // Finds the screens, hides the tutorial screen and starts the coaching while the campaign is at
    // level 1 or 2. True when the level is one of those.
    bool TryStartTutorial();
    // Stops the coaching and puts time back to normal speed.
    void Reset();

    void SlowDownTime(float tweenTime);
    void SpeedTimeBackUp(float tweenTime);
    void KillTimeTweens();
    // nullopt clears the instruction.
    void ChangeText(const std::optional<std::string>& text);
    void ShowInstructions(IncentiveText* incentiveText, const std::string& text, float scaleMultiplier);
    void FadeOutText(IncentiveText* incentiveText);
    void SetDimmer(bool on);
    void ToggleHand(bool on);
    void ToggleContinueHoldInstructions(bool on);
    void ToggleSliceInstructions(bool on);

    TutorialLevelConfig* Config() const { return _tutorialLevelConfig; }
    void SetConfig(TutorialLevelConfig* config) { _tutorialLevelConfig = config; }
    const std::string& SettingsKey() const { return _tutorialSettingsKey; }
    void SetSettingsKey(std::string key) { _tutorialSettingsKey = std::move(key); }
    bool TutorialRunning() const;
    // Whether the primary pointer is held; the mouse button or a touch unless replaced.
    void SetPointerSource(std::function<bool()> source) { _pointerHeld = std::move(source); }

private:
    vb::Routine TutorialRoutine();
    vb::Routine FlipCoaching(float timeBeforeFlip, float releaseAngle);
    vb::Routine SlowDownTimeRoutine(float tweenTime);
    bool PointerHeld() const;
    void SetHolding(bool holding);
    void TweenTimeScale(const char* id, float to, float duration, bool scaleStep);
    std::optional<std::string> CurrentText() const;

    TutorialLevelConfig* _tutorialLevelConfig = nullptr;
    std::string _tutorialSettingsKey = "none";
    float _initialFixedDeltaTime = 0.02f;
    bool _allowSlowDown = true;
    vb::RoutineHandle _tutorialRoutine;
    vb::RoutineHandle _slowDownTimeRoutine;
    vb::Ref<TutorialViewModel> _tutorialViewModel;
    vb::Ref<InGameViewModel> _inGameViewModel;
    int _resetSubscription = 0;
    std::function<bool()> _pointerHeld;
};

}  // namespace Pellow
