/*
 * Coaches the first jumps in one coroutine that waits for the jump, guides one or two flips, then
 * guides the prop's action. While guiding, it polls the finger each frame and passes it on as the
 * in-level screen's hold state, and helpers tween the time scale and the physics step and swap the
 * texts. Because the loops call these helpers again and again, slowing down is latched by
 * _allowSlowDown. Activation starts the coroutine; Reset restores time, which is global and would
 * otherwise stay slowed.
 */
#include "gameflow/tutorial/TutorialLevel.h"

#include "character/Character.h"
#include "character/CharacterFlipCounter.h"
#include "character/CharacterProps.h"
#include "character/HeldProp.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Text.h"
#include "foundation/config/TutorialLevelConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/PlayerController.h"
#include "ui/IncentiveText.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"

namespace Pellow {

VB_COMPONENT(TutorialLevel);

using ServiceLocator::Service;

namespace {

// The last campaign level (1-based) that is coached.
constexpr int cLastTutorialLevel = 2;
constexpr float cTextBounceScale = 1.2f;
constexpr float cTextBounceTime = 0.8f;
constexpr float cTextFadeTime = 0.6f;
constexpr float cHandPunchDegrees = 5.0f;
constexpr float cHandPunchTime = 1.0f;
// Between the two trampoline flips the finger is ignored this long.
constexpr float cBetweenFlipsHoldOff = 1.0f;

Character* PlayerFigure() {
    PlayerController* player = Service<PlayerController>::Get();
    return player ? player->Character() : nullptr;
}

std::string Term(const char* term) { return vb::Localization::Get(term); }

}  // namespace

// Taken before any coaching has changed the step. Later steps are computed from this value and not
// from the current one, so repeated slow-downs cannot add up.
void TutorialLevel::Awake() { _initialFixedDeltaTime = vb::Time::fixedDeltaTime(); }

void TutorialLevel::OnEnable() {
    GameController* game = Service<GameController>::Get();
    if (!game) return;
    _resetSubscription = game->OnResetGame.Subscribe(this, [this] { Reset(); });
    // A level is activated by turning its object on; that is when the coaching may begin.
    TryStartTutorial();
}

void TutorialLevel::OnDisable() {
    // Reset comes first, because a slowed time scale would stay in force for the whole game once
    // this object is off.
    Reset();
    if (GameController* game = Service<GameController>::Get()) game->OnResetGame.Unsubscribe(_resetSubscription);
    _resetSubscription = 0;
}

void TutorialLevel::Serialize(vb::FieldIO& io) {
    io("_tutorialLevelConfig", _tutorialLevelConfig);
    io("_tutorialSettingsKey", _tutorialSettingsKey);
}

bool TutorialLevel::TutorialRunning() const { return vb::IsRunning(_tutorialRoutine); }

bool TutorialLevel::PointerHeld() const {
    if (_pointerHeld) return _pointerHeld();
    return vb::Input::GetMouseButton(0) || vb::Input::touchCount() > 0;
}

void TutorialLevel::SetHolding(bool holding) {
    if (_inGameViewModel) _inGameViewModel->SetPlayerHoldingDown(holding);
}

bool TutorialLevel::TryStartTutorial() {
    GameController* game = Service<GameController>::Get();
    UIService* ui = Service<UIService>::Get();
    ViewStack* stack = ui ? ui->ViewStack() : nullptr;
    if (stack) {
        _tutorialViewModel = stack->GetViewModel<TutorialViewModel>();
        _inGameViewModel = stack->GetViewModel<InGameViewModel>();
    }
    if (_tutorialViewModel) _tutorialViewModel->Hide();
    const int level = game ? game->Level() : 0;
    if (level <= cLastTutorialLevel) {
        // A coaching left from an earlier activation never runs beside the new one.
        vb::StopRoutine(_tutorialRoutine);
        _tutorialRoutine = vb::StartRoutine(this, TutorialRoutine());
    }
    return level <= cLastTutorialLevel;
}

// The slow-down routine is stopped before the tweens are killed, as it could otherwise wake from
// its wait and start a new stop tween. The coaching itself is stopped only while a game is in
// progress.
void TutorialLevel::Reset() {
    vb::StopRoutine(_slowDownTimeRoutine);
    _slowDownTimeRoutine = {};
    GameController* game = Service<GameController>::Get();
    if (game && game->IsGameInProgress()) {
        vb::StopRoutine(_tutorialRoutine);
        _tutorialRoutine = {};
    }
    _allowSlowDown = true;
    // A time tween left running would drive the time scale back down after the reset.
    KillTimeTweens();
    vb::Time::SetTimeScale(1.0f);
    vb::Time::SetFixedDeltaTime(_initialFixedDeltaTime);
}

// ---- Time ----

void TutorialLevel::KillTimeTweens() {
    vb::Tween::Kill(cSlowDownTimeTweenId);
    vb::Tween::Kill(cSpeedUpTimeTweenId);
    vb::Tween::Kill(cStopTimeTweenId);
}

// The tween starts from the scale of the moment, so a speed-up can take over half way through a
// slow-down. With scaleStep the physics step follows: a base step of 0.02 at scale 0.3 gives
// 0.006.
void TutorialLevel::TweenTimeScale(const char* id, float to, float duration, bool scaleStep) {
    const float initialStep = _initialFixedDeltaTime;
    auto tween = vb::Tween::To<float>([] { return vb::Time::timeScale(); },
                                      [](const float& scale) { vb::Time::SetTimeScale(scale); }, to, duration);
    tween->SetId(id);
    tween->SetUpdate(true);  // time itself is being slowed
    tween->SetTarget(static_cast<vb::Object*>(this));
    // The physics step shrinks with the time scale so that slow motion stays smooth.
    if (scaleStep) tween->OnUpdate([initialStep] { vb::Time::SetFixedDeltaTime(initialStep * vb::Time::timeScale()); });
}

// The coaching loops call this frame after frame, and the latch lets only the first call start a
// routine. Reset opens it again, and so does SpeedTimeBackUp when it tweens.
void TutorialLevel::SlowDownTime(float tweenTime) {
    if (!_allowSlowDown) return;
    _allowSlowDown = false;
    _slowDownTimeRoutine = vb::StartRoutine(this, SlowDownTimeRoutine(tweenTime));
}

vb::Routine TutorialLevel::SlowDownTimeRoutine(float tweenTime) {
    TutorialLevelConfig* config = _tutorialLevelConfig;
    // A tween time of 0 takes the other branch and stops time at once, even with tweening switched
    // on.
    if (config && config->UseTweeningToSlowDownTime && tweenTime > 0) {
        KillTimeTweens();
        TweenTimeScale(cSlowDownTimeTweenId, config->SlowDownTimeScale, tweenTime, true);
        // The wait covers the slow-down itself plus the configured pause. With a tween time of 0.5
        // and a pause of 1, the slow scale is reached at 0.5 seconds and held until 1.5, and time
        // stands still at 2.5. It has to be real time, as the game clock is slowed here.
        co_await vb::WaitForSecondsRealtime(config->SecondsBeforeStoppingTime + tweenTime);
        // The physics step keeps its slow-motion size here, because scaling it would take it to
        // zero along with time.
        TweenTimeScale(cStopTimeTweenId, 0.0f, tweenTime * 2.0f, false);
    } else {
        vb::Time::SetTimeScale(0.0f);
    }
    _slowDownTimeRoutine = {};
}

void TutorialLevel::SpeedTimeBackUp(float tweenTime) {
    TutorialLevelConfig* config = _tutorialLevelConfig;
    if (!config || !config->UseTweeningToSlowDownTime) {
        vb::Time::SetTimeScale(1.0f);
        vb::Time::SetFixedDeltaTime(_initialFixedDeltaTime);
        return;
    }
    // A slow-down still in its wait would later start the stop tween and freeze time again, so its
    // routine ends before the tweens are killed.
    vb::StopRoutine(_slowDownTimeRoutine);
    _slowDownTimeRoutine = {};
    _allowSlowDown = true;
    KillTimeTweens();
    TweenTimeScale(cSpeedUpTimeTweenId, 1.0f, tweenTime, true);
}

// ---- Texts and visuals ----

std::optional<std::string> TutorialLevel::CurrentText() const {
    vb::Text* text = _tutorialViewModel ? _tutorialViewModel->InstructionsText() : nullptr;
    if (!text || text->text().empty()) return std::nullopt;
    return text->text();
}

// Only a text that differs from the current one restarts the bounce, so the loops can pass the
// same text each frame. Clearing empties the label at once, while the incentive text fades.
void TutorialLevel::ChangeText(const std::optional<std::string>& text) {
    vb::Text* element = _tutorialViewModel ? _tutorialViewModel->InstructionsText() : nullptr;
    IncentiveText* incentive = _tutorialViewModel ? _tutorialViewModel->InstructionsIncentiveText() : nullptr;
    if (!text) {
        if (element) element->SetText("");
        FadeOutText(incentive);
    } else if (CurrentText() != text) {
        if (element) element->SetText(*text);
        ShowInstructions(incentive, *text, 1.0f);
    }
    SetDimmer(text.has_value());
}

void TutorialLevel::ShowInstructions(IncentiveText* incentiveText, const std::string& text, float scaleMultiplier) {
    // A fade still running would go on lowering the alpha of the new text, so it is killed before
    // the alpha is set to 1.
    vb::Tween::Kill(cTextBounceInTweenId);
    vb::Tween::Kill(cTextFadeOutTweenId);
    if (!incentiveText) return;
    incentiveText->Init("", text);
    incentiveText->SetAlpha(1.0f);
    vb::Transform* t = incentiveText->transform();
    t->SetLocalScale(vb::Vector3::one() * (cTextBounceScale * scaleMultiplier));
    auto tween = vb::DOScale(t, scaleMultiplier, cTextBounceTime);
    tween->SetEase(vb::Ease::OutBounce);
    tween->SetId(cTextBounceInTweenId);
    tween->SetUpdate(true);
}

void TutorialLevel::FadeOutText(IncentiveText* incentiveText) {
    if (!incentiveText) return;
    vb::Ref<IncentiveText> target(incentiveText);
    // The tween animates this number, not the text's own alpha, so each fade starts at 1. Sharing
    // it keeps it alive in the callbacks after this method returns.
    auto alpha = std::make_shared<float>(1.0f);
    auto tween = vb::Tween::To<float>([alpha] { return *alpha; }, [alpha](const float& a) { *alpha = a; }, 0.0f,
                                      cTextFadeTime);
    tween->SetId(cTextFadeOutTweenId);
    tween->SetUpdate(true);
    tween->OnUpdate([alpha, target] {
        if (target) target->SetAlpha(*alpha);
    });
}

void TutorialLevel::SetDimmer(bool on) {
    vb::GameObject* dimmer = _tutorialViewModel ? _tutorialViewModel->ScreenDimmer() : nullptr;
    if (dimmer) dimmer->SetActive(on);
}

void TutorialLevel::ToggleHand(bool on) {
    vb::GameObject* hand = _tutorialViewModel ? _tutorialViewModel->HandImage() : nullptr;
    if (!hand) return;
    // Only a change of state does anything, so the loops can call this each frame without stacking
    // looping punch tweens on the hand.
    if (on && !hand->activeSelf()) {
        hand->SetActive(true);
        auto punch = vb::DOPunchRotation(hand->transform(), vb::Vector3(0, 0, cHandPunchDegrees), cHandPunchTime, 0, 1.0f);
        punch->SetLoops(-1);
        punch->SetUpdate(true);
    } else if (!on && hand->activeSelf()) {
        vb::Tween::Kill(static_cast<const void*>(static_cast<vb::Object*>(hand->transform())));
        hand->SetActive(false);
    }
}

void TutorialLevel::ToggleContinueHoldInstructions(bool on) {
    SetDimmer(on);
    if (on) {
        // The reminder appears only when no other text is up. Before the first hold the
        // hold-down-to-flip text stays; that hold clears it, so a later release brings up the
        // keep-holding text.
        if (!CurrentText()) ChangeText(Term(cKeepHoldingDownTerm));
    } else {
        ChangeText(std::nullopt);
    }
}

void TutorialLevel::ToggleSliceInstructions(bool on) {
    SetDimmer(on);
    ChangeText(on ? std::optional<std::string>(Term(cReleaseToDunkTerm)) : std::nullopt);
}

// ---- The coaching ----

vb::Routine TutorialLevel::FlipCoaching(float timeBeforeFlip, float releaseAngle) {
    const float tweenTime = _tutorialLevelConfig->TimeScaleTweenTime;
    Character* figure = PlayerFigure();
    // An early touch does not count, as the hold state is forced off until the flip is due. The
    // figure is fetched again after each wait because it may have changed meanwhile.
    while (figure && figure->TimeSinceJump() < timeBeforeFlip) {
        SetHolding(false);
        co_await vb::WaitForNextFrame();
        figure = PlayerFigure();
    }
    SlowDownTime(tweenTime);
    ChangeText(Term(cHoldDownToFlipTerm));
    for (;;) {
        figure = PlayerFigure();
        CharacterFlipCounter* counter = figure ? figure->FlipCounter() : nullptr;
        // The loop ends once the wind-up reaches the release angle: with 300, a rotation of 299
        // goes on and 300 ends it. A missing figure or counter ends it too, so the coaching cannot
        // hang on a lost figure.
        if (!counter || !(counter->WindupRotation() < releaseAngle)) break;
        const bool held = PointerHeld();
        if (held) {
            ChangeText(std::nullopt);
            ToggleHand(false);
            SpeedTimeBackUp(tweenTime);
            SetHolding(true);
        } else {
            ToggleHand(true);
            SlowDownTime(tweenTime);
        }
        ToggleContinueHoldInstructions(!held);
        co_await vb::WaitForNextFrame();
    }
}

vb::Routine TutorialLevel::TutorialRoutine() {
    TutorialLevelConfig* config = _tutorialLevelConfig;
    if (!config) co_return;
    const float tweenTime = config->TimeScaleTweenTime;
    co_await vb::WaitForNextFrame();
    for (;;) {
        GameController* game = Service<GameController>::Get();
        LevelController* levels = Service<LevelController>::Get();
        Character* figure = PlayerFigure();
        Level* active = levels ? levels->ActiveLevel() : nullptr;
        // The later waits are measured from the jump, so coaching needs one first. A bonus offer
        // level keeps it waiting; a missing active level does not.
        if (game && game->IsGameInProgress() && figure && figure->Jumped() && !(active && active->IsBonusOffer()))
            break;
        co_await vb::WaitForNextFrame();
    }
    if (_tutorialViewModel) {
        _tutorialViewModel->Show();
        if (vb::Text* text = _tutorialViewModel->InstructionsText()) text->gameObject()->SetActive(true);
    }

    if (config->WithFlip) {
        if (config->WithTrampoline) {
            co_await FlipCoaching(config->TimeBeforeFlipTrampoline, config->AngleToReleaseFlipTrampoline);
            SpeedTimeBackUp(tweenTime);
            // The time is tested before each wait: at 0.25 seconds a frame the body runs five
            // times, for 0, 0.25, 0.5, 0.75 and 1.0.
            for (float waited = 0; waited <= cBetweenFlipsHoldOff; waited += vb::Time::deltaTime()) {
                SetHolding(false);
                co_await vb::WaitForNextFrame();
            }
            co_await FlipCoaching(config->TimeBeforeFlip, config->AngleToReleaseSecondFlipTrampoline);
        } else {
            co_await FlipCoaching(config->TimeBeforeFlip, config->AngleToReleaseFlip);
        }
    }
    SpeedTimeBackUp(tweenTime);

    // This time counts from the jump, not from the end of the flip, so the loop below is skipped
    // if the flip took longer.
    const float landWait = config->WithTrampoline ? config->TimeBeforeTrampolineLand : config->TimeBeforeDunk;
    for (Character* figure = PlayerFigure(); figure && figure->TimeSinceJump() < landWait; figure = PlayerFigure()) {
        SetHolding(false);
        co_await vb::WaitForNextFrame();
    }

    bool firstHold = true;
    for (;;) {
        Character* figure = PlayerFigure();
        CharacterProps* props = figure ? figure->Props() : nullptr;
        HeldProp* prop = props ? props->ActiveProp() : nullptr;
        if (!prop || prop->HasMadeAction()) break;
        if (PointerHeld()) {
            // A second hold stops time at once.
            SlowDownTime(firstHold ? tweenTime : 0.0f);
            // From the second held frame on SlowDownTime gets 0, but within the same hold its
            // latch ignores that. With tweening on, a release opens the latch, and the 0 takes
            // effect on the next hold.
            firstHold = false;
            ToggleSliceInstructions(true);
            SetHolding(true);
        } else {
            SpeedTimeBackUp(0.0f);
            ChangeText(std::nullopt);
            ToggleHand(false);
            ToggleSliceInstructions(false);
            SetHolding(false);
        }
        co_await vb::WaitForNextFrame();
    }

    SpeedTimeBackUp(tweenTime);
    ChangeText(std::nullopt);
    ToggleHand(false);
    // This must follow SpeedTimeBackUp, which may open the latch. Closed here, it keeps time from
    // being slowed again until the next Reset.
    _allowSlowDown = false;
    ToggleSliceInstructions(false);
    vb::StoredSettings::SetString(_tutorialSettingsKey, cCompleteValue);
    if (_tutorialViewModel) _tutorialViewModel->Hide();
    _tutorialRoutine = {};
}

}  // namespace Pellow
