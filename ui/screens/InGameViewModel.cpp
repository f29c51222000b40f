/*
 * Turns touches on the tap area into one hold flag, pays coin rewards from adverts, and keeps the
 * in-level buttons, hint and progress bar in step with the attempt. A press or release changes the
 * flag at once, or, while in-game adverts are live, through a delayed routine that checks again
 * after the wait. Show prepares the bars and the caption; Update then follows the shop, measures
 * progress and sets the buttons from the figure's state. Level, figure and services are looked up
 * at each use and tested for null, because the screen can outlast them.
 */
#include "ui/screens/InGameViewModel.h"

#include <cmath>
#include <limits>

#include "character/Character.h"
#include "economy/shop/StoreManager.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/tutorial/TutorialLevel.h"
#include "gameflow/LevelController.h"
#include "economy/wallet/CurrencyService.h"
#include "foundation/services/Service.h"
#include "liveops/InGameAdsHelper.h"
#include "liveops/InterstitialReward.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/MonetizationService.h"
#include "liveops/Murrow_RC_Vars.h"
#include "liveops/RConfig_Manager.h"
#include "mechanics/PlayerStart.h"
#include "ui/GenericPopup.h"
#include "ui/TapArea.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/screens/LevelProgressBar.h"
#include "ui/screens/ObjectivesBar.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/screens/TutorialPartUI.h"
#include "ui/screens/ZoneProgressViewModel.h"

namespace Pellow {

VB_COMPONENT(InGameViewModel);

void InGameViewModel::Serialize(vb::FieldIO& io) {
    io("_zoneProgressViewModel", _zoneProgressViewModel);
    // References may be left unset: Awake, Show and Update test them before use. The tap area and
    // the objectives bar are also searched for among the children.
    io("_levelProgressBar", _levelProgressBar);
    io("_objectivesBar", _objectivesBar);
    io("_tapToJumpUI", _tapToJumpUI);
    io("_settingsButton", _settingsButton);
    io("_restartButton", _restartButton);
    io("_infinityWidget", _infinityWidget);
    io("_changeFlipDirectionButton", _changeFlipDirectionButton);
    io("_turnButton", _turnButton);
    io("_levelText", _levelText);
    io("_tapArea", _tapArea);
}

void InGameViewModel::Awake() {
    ViewModel::Awake();
    // Found by child name and not through Serialize, so renaming that child leaves the container
    // null.
    if (vb::Transform* t = transform()->Find("New_UI_Placement_ABTest")) _buttonsContainer = t->gameObject();
    if (!_tapArea) _tapArea = GetComponentInChildren<TapArea>(true);
    if (_tapArea) {
        _tapArea->onPress.AddListener([this] { OnTapAreaHeld(); });
        _tapArea->onRelease.AddListener([this] { OnTapAreaReleased(); });
    }
    if (_settingsButton) _settingsButton->onClick.AddListener([this] { OnSettings(); });
    if (_restartButton) _restartButton->onClick.AddListener([this] { OnResetGame(); });
    if (_turnButton) _turnButton->onClick.AddListener([this] { OnTurnPressed(); });
    if (_changeFlipDirectionButton) _changeFlipDirectionButton->onClick.AddListener([this] { OnFlipDirectionPressed(); });
    // The maker's interstitial reward pays here: its coins once, or three times after the triple.
    InterstitialReward::OnISRewarded.Subscribe(this, [this] { PayInterstitialReward(1, CaptionPoint(20.0f)); });
    // One award covers the triple: a setting of 50 coins pays 150 in a single call.
    InterstitialReward::OnISTripleRewarded.Subscribe(this, [this] { PayInterstitialReward(3, CaptionPoint(-3.0f)); });
}

// A negative `up` goes below the caption: -3 is three units under it. Without a caption the offset
// is taken from the origin.
vb::Vector3 InGameViewModel::CaptionPoint(float up) const {
    vb::Vector3 caption = _levelText ? _levelText->transform()->position() : vb::Vector3::zero();
    return caption + vb::Vector3::up() * up;
}

namespace {
// Pays a number of coins the maker's settings give; nothing before the settings or the wallet exist.
void PayFromSettings(int Murrow_RC_Vars::*coins, int times, const vb::Vector3& from) {
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    Murrow_RC_Vars* settings = hub ? hub->rc_config() : nullptr;
    CurrencyService* wallet = ServiceLocator::Service<CurrencyService>::Get();
    if (!settings || !wallet) return;
    // `coins` points to a member, so one helper serves both rewards. The ->* binds tighter than
    // the product: the field is read first, then multiplied.
    wallet->AwardCurrency(CurrencyType::SC, settings->*coins * times, from);
}
}  // namespace

void InGameViewModel::PayInterstitialReward(int times, const vb::Vector3& from) {
    PayFromSettings(&Murrow_RC_Vars::IS_reward_coins, times, from);
}

void InGameViewModel::OnOnlineGrantReward() {
    PayFromSettings(&Murrow_RC_Vars::offline_ads_reward_online_coins, 1, CaptionPoint(-3.0f));
}

ObjectivesBar* InGameViewModel::ObjectivesBar() const {
    if (_objectivesBar) return _objectivesBar.get();
    // The method hides the class of the same name in this scope, hence the full ::Pellow::
    // qualifier.
    return GetComponentInChildren<::Pellow::ObjectivesBar>(true);
}

void InGameViewModel::Show() {
    ViewModel::Show();
    // -1 equals neither 0 nor 1, so the SetButtonsActive call below passes its answer on to the
    // currency counters even if the last show ended with the same one. The reset has to come
    // first.
    _countersShown = -1;
    SetButtonsActive(true);
    if (auto* bar = ObjectivesBar()) bar->Init();
    if (_zoneProgressViewModel) _zoneProgressViewModel->Init();
    if (_levelProgressBar) _levelProgressBar->Init();
    if (_changeFlipDirectionButton) _changeFlipDirectionButton->gameObject()->SetActive(true);
    if (_turnButton) _turnButton->gameObject()->SetActive(true);
    GameConfig* config = ConfigFinder::Instance() ? ConfigFinder::Instance()->GameConfig() : nullptr;
    // Needs both config flags and the last value given to ToggleTapToJumpText. This place can only
    // switch the hint on.
    if (_tapToJumpUI && config && config->UseTapToJump && config->ShowTapToJumpTextOnStart && _showTapToJumpText)
        _tapToJumpUI->gameObject()->SetActive(true);
    if (_levelText) {
        CampaignLevelsConfig* campaign = ScreenFlow::ActiveCampaign();
        // When a condition fails the text is emptied, so a bonus campaign does not keep the
        // caption of an earlier level.
        bool caption = ScreenFlow::ActiveMap() && campaign && !campaign->IsBonusCampaign && campaign->DisplayLevelProgress;
        _levelText->SetText(caption ? vb::Localization::FormatText("{0} {1}", {vb::Localization::Get("level"),
                                                                               std::to_string(ScreenFlow::CurrentLevel())})
                                    : std::string());
    }
}

void InGameViewModel::Hide() {
    ViewModel::Hide();
    // The object is off now, so the release takes the immediate path.
    if (_playerHoldingDown) OnTapAreaReleased();
}

void InGameViewModel::SetButtonsActive(bool active) {
    if (_settingsButton) _settingsButton->gameObject()->SetActive(active);
    if (_restartButton) _restartButton->gameObject()->SetActive(active);
    if (_infinityWidget) _infinityWidget->SetActive(active);
    // Every frame asks; the counters change only when the answer does.
    if (_countersShown != static_cast<int>(active)) {
        _countersShown = static_cast<int>(active);
        ScreenFlow::ShowCurrencyCounters(active);
    }
    // Starts from the caller's answer and can only be turned off: an active call at level 2 still
    // ends false, at level 3 it may stay true.
    bool layout = active;
    // The extra buttons stay hidden under the shared popup and the settings screen, and on the first
    // two levels.
    if (GenericPopup::IsOpen || SettingsViewModel::IsOpen || ScreenFlow::CurrentLevel() < 3) layout = false;
    // The maker's layout switch holds the extra buttons when the screen has one.
    if (RConfig_Manager* layouts = RConfig_Manager::instance()) layouts->ActiveOnly(layout);
    // The shop's button only while the maker's "UseStore" allows it.
    if (StoreManager* shop = StoreManager::Instance(); shop && shop->ShopBtn && !shop->Values().StoreBtn)
        shop->ShopBtn->SetActive(false);
}

bool InGameViewModel::Jumped() const { return ScreenFlow::Jumped(); }

// After the jump in a tutorial level, touches stop changing the hold flag; both the immediate and
// the delayed paths ask this.
bool InGameViewModel::TutorialAfterJump() const { return ScreenFlow::ActiveLevelHasTutorial() && Jumped(); }

bool InGameViewModel::GestureClear() const {
    // With an advert gesture at 10.0 s, a check at 10.6 s is too soon and one at 11.0 s passes.
    return vb::Time::time() - InGameAdsHelper::LastAdGestureTime >= AdInteractToJumpTimeout;
}

// An inactive screen answers false, which sends the release made by Hide down the immediate path
// instead of into a routine.
static bool AdsDelay(const vb::Component* screen) {
    return screen->gameObject()->activeInHierarchy() && InGameAdsHelper::IsAdsEnabledAndEligible();
}

void InGameViewModel::OnTapAreaHeld() {
    if (AdsDelay(this)) {
        vb::StartRoutine(this, DelayedPress());
        return;
    }
    if (!TutorialAfterJump()) _playerHoldingDown = true;
}

vb::Routine InGameViewModel::DelayedPress() {
    // Waiting before testing lets a gesture time recorded during these 0.2 s count against this
    // touch. Once the figure has jumped, the gesture no longer matters.
    co_await vb::WaitForSeconds(AdInteractionCheckDelay);
    // A touch that lands on an in-game advert on the ground never starts a lean or a jump.
    if ((Jumped() || GestureClear()) && !TutorialAfterJump()) _playerHoldingDown = true;
}

void InGameViewModel::Release() {
    _playerHoldingDown = false;
    if (_tapToJumpUI) _tapToJumpUI->Hide();
}

void InGameViewModel::OnTapAreaReleased() {
    if (AdsDelay(this)) {
        vb::StartRoutine(this, DelayedRelease());
        return;
    }
    if (!TutorialAfterJump()) Release();
}

vb::Routine InGameViewModel::DelayedRelease() {
    // The same delay as the press keeps the length of a short tap: pressed at 0 and released at
    // 0.05 s, the flag stands from about 0.2 to 0.25 s.
    co_await vb::WaitForSeconds(AdInteractionCheckDelay);
    // The same conditions as in DelayedPress, written as early exits, so a touch turned away there
    // because of an advert is normally turned away here too.
    if (!Jumped() && !GestureClear()) co_return;
    if (TutorialAfterJump()) co_return;
    Release();
}

void InGameViewModel::ToggleTapToJumpText(bool show) {
    // Remembered apart from the object's state, so the next Show respects the choice.
    _showTapToJumpText = show;
    if (_tapToJumpUI) _tapToJumpUI->gameObject()->SetActive(show);
}

void InGameViewModel::OnSettings() {
    UIService* ui = ScreenFlow::UI();
    // Without a view stack the press is dropped, vibration included.
    if (!ui || !ui->ViewStack()) return;
    if (auto* settings = ui->ViewStack()->GetViewModelAndPushToTop<SettingsViewModel>()) settings->Show();
    UISounds::ButtonVibration();
}

void InGameViewModel::OnTurnPressed() {
    if (Character* c = ScreenFlow::PlayerCharacter()) c->TurnAround();
}

void InGameViewModel::OnFlipDirectionPressed() {
    if (Character* c = ScreenFlow::PlayerCharacter()) c->SwapFlipDirection();
}

void InGameViewModel::OnResetGame() {
    UIService* ui = ScreenFlow::UI();
    // A press while a cover runs would start a second, dropped transition: ignore it.
    if (ui && ui->TransitionScreenActive()) return;
    // The tutorial is reset while the old level is still the active one, before the restart
    // replaces the attempt.
    if (Level* level = ScreenFlow::ActiveLevel())
        if (auto* tutorial = level->GetComponent<TutorialLevel>()) tutorial->Reset();
    // From here Update stops after FollowShop, so buttons and progress bar keep their state while
    // the cover runs.
    ScreenFlow::SetGameInProgress(false);
    // Captures nothing from the screen, so it can run later under the cover whatever has become of
    // this object. The advert is asked for after the restart.
    auto restart = [] {
        ScreenFlow::RestartGame(false);
        if (auto* m = ScreenFlow::Monetization()) m->ShowInterstitialAd("Restart Shortcut");
    };
    if (ui)
        ui->TransitionIn(TransitionType::Screen, restart);
    else
        restart();
}

// The shop stands over the level with its own preview of the figure: the display hides under it and
// takes no touches until it closes.
void InGameViewModel::FollowShop() {
    StoreManager* shop = StoreManager::Instance();
    const bool covered = shop && shop->IsOpen();
    // Update calls this each frame; the work below is done just when the shop opens or closes.
    if (covered == _hiddenByShop) return;
    _hiddenByShop = covered;
    vb::CanvasGroup* group = GetComponent<vb::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<vb::CanvasGroup>();
    // Alpha and the two touch flags hide the display without deactivating its object, so Update
    // can go on and notice the shop closing.
    group->SetAlpha(covered ? 0.0f : 1.0f);
    group->SetInteractable(!covered);
    group->SetBlocksRaycasts(!covered);
    // A finger held down as the shop opens may give no release of its own here, so the hold is
    // ended by hand. The object is still active, so this can take the delayed path.
    if (covered && _playerHoldingDown) OnTapAreaReleased();
}

void InGameViewModel::Update() {
    // Comes before the early return, so the display also returns when the shop closes with no
    // attempt in progress.
    FollowShop();
    GameController* game = ScreenFlow::Game();
    if (!game || !game->IsGameInProgress()) return;
    Character* c = ScreenFlow::PlayerCharacter();
    Level* level = ScreenFlow::ActiveLevel();
    if (_levelProgressBar && c && level && level->TotalGoals() > 0 && level->PlayerStart()) {
        // The body in flight: the figure's own object stays where the attempt began.
        vb::Vector3 p = c->PelvisPosition();
        vb::Vector3 g = level->GoalCenter();
        vb::Vector3 s = level->PlayerStart()->transform()->position();
        float whole = vb::Vector3::Distance(s, g);
        // Share of the straight line from start to goal: with 10 units in all and 4 left, 1 - 4/10
        // = 0.6. Moving away from the goal gives a negative value, and a start on the goal is
        // skipped to avoid dividing by zero.
        if (whole != 0) _levelProgressBar->SetProgress(1.0f - vb::Vector3::Distance(p, g) / whole);
    }
    if (!c) return;
    // A figure that is no longer alive and has not both completed the level and landed matches
    // neither branch, so the buttons stay as they were.
    if (c->Alive())
        SetButtonsActive(!c->Jumped());
    else if (c->LevelComplete() && c->Landed())
        SetButtonsActive(false);
    // The active test keeps Hide from being called again each frame once the hint is gone.
    if (c->Jumped() && _tapToJumpUI && _tapToJumpUI->gameObject()->activeInHierarchy()) _tapToJumpUI->Hide();
}

}  // namespace Pellow
