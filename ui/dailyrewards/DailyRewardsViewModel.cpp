/*
 * Runs the daily-rewards popup from opening to closing. A request from the bound
 * DailyRewardsService, or a plain Show, leads to Show with an event, which starts the countdown,
 * fills the tiles and slides the holder in; the end of that slide starts the streak count-up,
 * which unlocks or locks the tiles one by one. Tiles call back into RewardClaimed to be paid and
 * into WiggleHourGlass. Hide stops the routines and the slide. The tiles point into
 * _dailyRewardEvent, so the event and its Days must stay in place while they are in use.
 */
#include "ui/dailyrewards/DailyRewardsViewModel.h"

#include <algorithm>
#include <cstdio>

#include "economy/dailyrewards/DailyRewardsService.h"
#include "economy/wallet/CurrencyService.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/StoredSettings.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/records/ClientReadOnlyPlayerData.h"
#include "foundation/records/PlayerDataDailyRewardEvent.h"
#include "foundation/services/Service.h"
#include "foundation/time/TimeService.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/ViewStack.h"
#include "ui/dailyrewards/DailyRewardTile.h"
#include "ui/dailyrewards/DailyRewardsSlide.h"
#include "ui/dailyrewards/DailyRewardsWelcomeBoxViewmodel.h"

namespace Pellow {

VB_COMPONENT(DailyRewardsViewModel);

using ServiceLocator::Service;

namespace {
// Null without a profile service; the player data inside can be null as well, so callers test
// both.
ClientPlayerInfo* PlayerInfo() {
    auto* profile = Service<ProfileService>::Get();
    return profile ? profile->ClientPlayerInfo() : nullptr;
}
}  // namespace

void DailyRewardsViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_dayStreakNumber", _dayStreakNumber);
    io("_timeRemaining", _timeRemaining);
    io("_hourGlass", _hourGlass);
    io("_tutorialGreyOut", _tutorialGreyOut);
    io("_comebackTomorrow", _comebackTomorrow);
    io("_closeButton", _closeButton);
    io("_dailyRewardSquares", _dailyRewardSquares);
}

void DailyRewardsViewModel::CheckData(std::vector<std::string>& problems) const {
    if (!_holder) problems.push_back("field '_holder': no holder set");
    if (!_dayStreakNumber) problems.push_back("field '_dayStreakNumber': no streak text set");
    if (!_timeRemaining) problems.push_back("field '_timeRemaining': no countdown text set");
    if (!_hourGlass) problems.push_back("field '_hourGlass': no hourglass set");
    if (!_tutorialGreyOut) problems.push_back("field '_tutorialGreyOut': no grey-out set");
    if (!_comebackTomorrow) problems.push_back("field '_comebackTomorrow': no come-back note set");
    if (_dailyRewardSquares.empty()) problems.push_back("field '_dailyRewardSquares': no day tiles set");
    // A gap in the list is reported here by its index; elsewhere the popup just skips that tile.
    for (size_t i = 0; i < _dailyRewardSquares.size(); ++i)
        if (!_dailyRewardSquares[i]) problems.push_back("field '_dailyRewardSquares': tile " + std::to_string(i) + " not set");
}

void DailyRewardsViewModel::Awake() {
    Popup::Awake();
    // The resting pose that WiggleHourGlass returns to before each wiggle.
    if (vb::Transform* hourGlass = HourGlass()) {
        _hourGlassScale = hourGlass->localScale();
        _hourGlassRotation = hourGlass->localEulerAngles();
    }
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
    Bind(Service<DailyRewardsService>::Get());
}

// Both subscriptions capture this, so they must end with the component.
void DailyRewardsViewModel::OnDestroy() {
    if (_service) {
        _service->ShowRequested.Unsubscribe(_showSubscription);
        _service->CountUpReplayRequested.Unsubscribe(_replaySubscription);
    }
    _service = nullptr;
}

void DailyRewardsViewModel::Bind(DailyRewardsService* service) {
    // Subscribing again to the same service would handle each request twice; a null service leaves
    // the current binding as it is.
    if (!service || _service.get() == service) return;
    if (_service) {
        _service->ShowRequested.Unsubscribe(_showSubscription);
        _service->CountUpReplayRequested.Unsubscribe(_replaySubscription);
    }
    _service = service;
    _showSubscription = service->ShowRequested.Subscribe(this, [this](PlayerDataDailyRewardEvent& event) {
        auto* ui = Service<UIService>::Get();
        // The popup goes onto the view stack first, so the welcome box that Show pushes lands
        // above it.
        if (ui && ui->ViewStack()) ui->ViewStack()->GetViewModelAndPushToTop<DailyRewardsViewModel>();
        Show(event);
    });
    _replaySubscription = service->CountUpReplayRequested.Subscribe(this, [this] { StartStreakCountUpRoutine(); });
}

vb::Transform* DailyRewardsViewModel::HourGlass() const { return _hourGlass ? _hourGlass->transform() : nullptr; }

// Without an active event the popup opens bare: no countdown, tile setup or slide is started.
void DailyRewardsViewModel::Show() {
    PlayerDataDailyRewardEvent* event = _service ? _service->ActiveDailyRewardEvent() : nullptr;
    if (event)
        Show(*event);
    else
        Popup::Show();
}

void DailyRewardsViewModel::Show(PlayerDataDailyRewardEvent& rewardEvent) {
    Popup::Show();
    UISounds::Play("DailyRewardsButton");
    _tilePitchIncrease = 1.0f;
    StartRewardCountdownRoutine();
    if (_holder) {
        _holder->SetActive(true);
        // Parked at the start of the slide before its delay runs, so the holder is not seen in its
        // final place first.
        DailyRewardsSlide::SetX(_holder->transform(), cHolderStartX);
    }
    if (_dayStreakNumber) _dayStreakNumber->SetText("0");
    if (auto* ui = Service<UIService>::Get())
        if (ViewStack* stack = ui->ViewStack())
            if (auto* welcome = stack->GetViewModelAndPushToTop<DailyRewardsWelcomeBoxViewmodel>()) welcome->Show();
    _dailyRewardEvent = &rewardEvent;
    SetRewardTiles();
    // The note shows while there is no streak to count or no service to ask; the count-up hides it
    // once the streak is above 0.
    if (_comebackTomorrow) _comebackTomorrow->SetActive(!_service || _service->DayStreak() <= 0);
    // Killed so that an earlier slide cannot finish later and start the count-up a second time.
    if (_slide) _slide->Kill();
    _slide.reset();
    if (!_holder) return;
    _slide = vb::Tween::NewSequence();
    _slide->AppendInterval(cSlideDelaySeconds)
        .Append(DailyRewardsSlide::MoveX(_holder->transform(), 0.0f, cSlideSeconds, vb::Ease::OutElastic,
                                         DailyRewardsWelcomeBoxViewmodel::cElasticPeriod))
        .OnComplete([this] { StartStreakCountUpRoutine(); });
    _slide->SetTarget(static_cast<vb::Object*>(_holder.get()));
}

void DailyRewardsViewModel::SetRewardTiles() {
    if (!_dailyRewardEvent) return;
    // The shorter list decides: 7 tiles and 5 days fill tiles 0 to 4, and the other two keep what
    // they had.
    const size_t days = _dailyRewardEvent->Days.size();
    for (size_t i = 0; i < _dailyRewardSquares.size() && i < days; ++i)
        if (DailyRewardTile* tile = _dailyRewardSquares[i].get())
            tile->Init(this, &_dailyRewardEvent->Days[i], static_cast<int>(i));
}

// Each part takes at least two digits: 5 h, 3 min and 9 s read 05:03:09. snprintf cuts off
// whatever would not fit in the 16 characters, terminator included.
std::string DailyRewardsViewModel::FormatCountdown(int64_t ticks) {
    const vb::TimeSpan span = vb::TimeSpan(ticks).Duration();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", span.Hours(), span.Minutes(), span.Seconds());
    return text;
}

void DailyRewardsViewModel::StartRewardCountdownRoutine() {
    // The old routine goes first, or each showing would add another one writing the same text.
    vb::StopRoutine(_countdown);
    _countdown = vb::StartRoutine(this, CountdownRoutine());
}

// Has no end of its own; StopRoutines ends it. The service is tested on every frame because
// OnDestroy clears it.
vb::Routine DailyRewardsViewModel::CountdownRoutine() {
    for (;;) {
        if (_timeRemaining && _service) _timeRemaining->SetText(FormatCountdown(_service->TimeUntilNextUnlock().Ticks()));
        co_await vb::WaitForNextFrame();
    }
}

void DailyRewardsViewModel::StartStreakCountUpRoutine() {
    // A replay starts the count-up again; the pitch goes on rising.
    vb::StopRoutine(_countUp);
    _countUp = vb::StartRoutine(this, StreakCountUpRoutine());
}

bool DailyRewardsViewModel::CountingUp() const { return vb::IsRunning(_countUp); }

// Shows the streak tile by tile, one each cTileSeconds. A streak of 3 puts 1, 2 and 3 on the
// counter while tiles 0, 1 and 2 get their path colour and their claimed or claimable look; later
// tiles are left alone. A streak of 0 only starts and stops the build-up sound.
vb::Routine DailyRewardsViewModel::StreakCountUpRoutine() {
    int streak = _service ? _service->DayStreak() : 0;
    UISounds::Play("DailyRewardsBuildUp");
    streak = std::min(streak, cMaxCountedTiles);
    if (streak > 0) {
        ClientPlayerInfo* player = PlayerInfo();
        PlayerData* data = player ? player->ClientPlayerData().Data() : nullptr;
        // Asked only when there is player data to hold the mark; once cTutorialMark is stored, the
        // tutorial is not shown again.
        if (data && !data->TutorialProgress.count(cTutorialMark)) ShowRewardsTutorial();
        if (_comebackTomorrow && _comebackTomorrow->activeSelf()) _comebackTomorrow->SetActive(false);
        for (int i = 0; i < streak; ++i) {
            // Tested on every step, as the routine pauses between steps. A streak of 5 with 3
            // tiles ends after the third.
            if (i >= static_cast<int>(_dailyRewardSquares.size()) || !_dailyRewardEvent ||
                i >= static_cast<int>(_dailyRewardEvent->Days.size()))
                break;
            if (_dayStreakNumber) {
                vb::Transform* number = _dayStreakNumber->transform();
                // The number's own scale is the strength of the next punch, so the last punch is
                // completed first; a scale read in mid-swing would make the punches drift.
                vb::Tween::Kill(cStreakTweenId, true);
                vb::DOPunchScale(number, number->localScale(), cTileSeconds, 1, 0.1f)->SetId(cStreakTweenId);
                _dayStreakNumber->SetText(std::to_string(i + 1));
            }
            if (DailyRewardTile* tile = _dailyRewardSquares[static_cast<size_t>(i)].get()) {
                tile->GoToNextRewardPath();
                tile->SetLockState();
            }
            UISounds::Play("RewardTile", _tilePitchIncrease);
            _tilePitchIncrease += cPitchSemitoneIncrease;
            co_await vb::WaitForSeconds(cTileSeconds);
        }
    }
    // Runs after an early break too. When Hide stops the routine this line is not reached, so Hide
    // stops the sound itself.
    vb::SoundManager::Stop("DailyRewardsBuildUp");
    if (streak > 0) UISounds::Play("RegularDailyReward");
}

void DailyRewardsViewModel::ShowRewardsTutorial() {
    ClientPlayerInfo* player = PlayerInfo();
    if (!player || !player->ClientPlayerData().Data() || !_tutorialGreyOut) return;
    vb::CanvasGroup* greyOut = _tutorialGreyOut.get();
    // An inactive parent would keep the grey-out hidden even when it is active itself.
    if (vb::Transform* parent = greyOut->transform()->parent()) parent->gameObject()->SetActive(true);
    greyOut->gameObject()->SetActive(true);
    greyOut->SetBlocksRaycasts(true);
    vb::Tween::Kill(greyOut);
    vb::Tween::To<float>([greyOut] { return greyOut->alpha(); }, [greyOut](float a) { greyOut->SetAlpha(a); },
                         cTutorialAlpha, cTutorialFadeSeconds)
        ->SetTarget(greyOut)
        .OnComplete([] {
            // The player is looked up anew, because it may have gone during the fade. The mark is
            // saved only once the fade-in finishes, so a fade cut short leaves the tutorial to
            // come up again.
            ClientPlayerInfo* info = PlayerInfo();
            if (!info || !info->ClientPlayerData().Data()) return;
            info->ClientPlayerData().Data()->TutorialProgress.insert(cTutorialMark);
            info->ClientPlayerData().Save();
        });
    _tutorialActive = true;
}

// Pays a currency day and marks it claimed; the tile takes its claimed look only on true. Each
// refusal comes before reward.Claimed is set, so a day that could not be paid can be tried again.
bool DailyRewardsViewModel::RewardClaimed(PlayerDataDailyReward& reward, const vb::Vector3& tilePosition) {
    if (reward.Claimed) {
        vb::Log::Warning("Daily reward already claimed; nothing is paid again");
        return false;
    }
    const TitleDataReward* data = reward.Reward.get();
    if (!data || (data->CurrencyType != CurrencyType::SC && data->CurrencyType != CurrencyType::HC)) {
        vb::Log::Error("Daily reward of currency '" + (data ? vb::EnumToString(data->CurrencyType) : std::string("none")) +
                       "' cannot be credited; the day stays claimable");
        return false;
    }
    auto* currency = Service<CurrencyService>::Get();
    if (!currency) {
        vb::Log::Error("No currency service to credit the daily reward; the day stays claimable");
        return false;
    }
    {
        // The day's coins and its claim are one write: a kill can leave neither or both.
        vb::StoredSettings::Batch batch;
        if (!currency->Credit(data->CurrencyType, data->Amount)) {
            vb::Log::Warning("Daily reward 'Amount' " + std::to_string(data->Amount) +
                             " cannot be credited; the day stays claimable");
            return false;
        }
        // Set before the calls below, so that the claimed count and the local save both run with
        // the day already marked.
        reward.Claimed = true;
        if (_service) _service->CheckClaimedAmount();
        if (ClientPlayerInfo* player = PlayerInfo())
            if (player->ClientReadOnlyPlayerData().Data()) player->ClientReadOnlyPlayerData().SaveLocally();
    }
    currency->ShowCredited(data->CurrencyType, data->Amount, tilePosition);
    UISounds::MediumVibration();
    if (_tutorialActive && _tutorialGreyOut) {
        vb::CanvasGroup* greyOut = _tutorialGreyOut.get();
        vb::Tween::Kill(greyOut);
        vb::Tween::To<float>([greyOut] { return greyOut->alpha(); }, [greyOut](float a) { greyOut->SetAlpha(a); },
                             0.0f, cTutorialFadeSeconds)
            ->SetTarget(greyOut);
        // Faded out, it must not take the taps meant for what lies under it.
        greyOut->SetBlocksRaycasts(false);
        _tutorialActive = false;
    }
    UISounds::Play("DailyRewardClaimed");
    return true;
}

void DailyRewardsViewModel::WiggleHourGlass() {
    vb::Transform* hourGlass = HourGlass();
    if (!hourGlass) return;
    // A wiggle cut off midway leaves the hourglass out of its resting pose; resetting it keeps
    // repeated taps from adding up.
    vb::Tween::Kill(cHourGlassTweenId);
    hourGlass->SetLocalScale(_hourGlassScale);
    hourGlass->SetLocalEulerAngles(_hourGlassRotation);
    auto wiggle = vb::Tween::NewSequence();
    auto scale = vb::DOPunchScale(hourGlass, {0.4f, 0.4f, 0}, 1.0f, 10, 1.0f);
    scale->SetEase(vb::Ease::OutElastic);
    auto turn = vb::DOPunchRotation(hourGlass, {0, 0, 20}, 2.0f, 10, 1.0f);
    turn->SetEase(vb::Ease::OutElastic);
    // Join starts the turn together with the scale punch, so the whole lasts 2 s: 1 s of both,
    // then 1 s of turning alone.
    wiggle->Append(scale).Join(turn);
    wiggle->SetId(cHourGlassTweenId);
    wiggle->SetTarget(static_cast<vb::Object*>(hourGlass));
    UISounds::Play("HourGlassWiggle");
}

void DailyRewardsViewModel::StopRoutines() {
    vb::StopRoutine(_countdown);
    vb::StopRoutine(_countUp);
    _countdown = {};
    _countUp = {};
}

void DailyRewardsViewModel::Hide() {
    Popup::Hide();
    vb::SoundManager::Stop("DailyRewardsBuildUp");
    if (auto* ui = Service<UIService>::Get())
        if (ViewStack* stack = ui->ViewStack())
            if (auto* welcome = stack->GetViewModel<DailyRewardsWelcomeBoxViewmodel>()) welcome->Hide();
    StopRoutines();
    // Otherwise the end of the slide would start the count-up on a hidden popup.
    if (_slide) _slide->Kill();
    _slide.reset();
    if (_service) _service->SetRewardScreenActive(false);
    // The count-up recolours the paths as it goes and Init does not undo that, so they go back to
    // the default colour here for the next showing.
    for (auto& tile : _dailyRewardSquares)
        if (tile) tile->ResetRewardPath();
}

}  // namespace Pellow
