/*
 * Drives the look and the claim of one reward tile. Init resets the tile to a neutral state, and
 * SetLockState then picks the claimed or the claimable look from the reward's Claimed flag. A tap
 * reaches OnClick, which claims only while _canClaimReward is set. ClaimReward sends currency
 * through the view model, which answers at once, and other rewards through DailyRewardsService,
 * which answers by callback; both end in OnClaimedReward. The tile holds plain pointers to its
 * view model and reward, so both must outlive its use of them.
 */
#include "ui/dailyrewards/DailyRewardTile.h"

#include <algorithm>

#include "economy/EconomyService.h"
#include "economy/dailyrewards/DailyRewardsService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IconFont.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/records/PlayerDataDailyReward.h"
#include "foundation/services/Service.h"
#include "online/backend/NetworkService.h"
#include "ui/UISounds.h"
#include "ui/dailyrewards/DailyRewardsViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(DailyRewardTile);

using ServiceLocator::Service;

namespace {

// Fades a graphic's alpha; the alpha shown never leaves 0..1 (an end beyond 1 reaches opaque early).
void FadeGraphic(vb::Graphic* graphic, float to, float seconds) {
    if (!graphic) return;
    // Two tweens would otherwise write the same alpha; SetTarget below is what lets this kill find
    // an earlier fade.
    vb::Tween::Kill(graphic);
    vb::Tween::To<float>([graphic] { return graphic->color().a; },
                         [graphic](float a) {
                             vb::Color c = graphic->color();
                             c.a = std::clamp(a, 0.0f, 1.0f);
                             graphic->SetColor(c);
                         },
                         to, seconds)
        ->SetTarget(graphic);
}

void FadeGroup(vb::CanvasGroup* group, float to, float seconds) {
    if (!group) return;
    vb::Tween::Kill(group);
    vb::Tween::To<float>([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, to, seconds)
        ->SetTarget(group);
}

// Sets the alpha at once. A running fade is killed first, since its next step would overwrite the
// value.
void SetAlpha(vb::Graphic* graphic, float a) {
    if (!graphic) return;
    vb::Tween::Kill(graphic);
    vb::Color c = graphic->color();
    c.a = a;
    graphic->SetColor(c);
}

}  // namespace

void DailyRewardTile::Serialize(vb::FieldIO& io) {
    io("_rewardImage", _rewardImage);
    io("_claimableBackgroundImage", _claimableBackgroundImage);
    io("_claimRewardText", _claimRewardText);
    io("_rewardValueText", _rewardValueText);
    io("_rewardClaimedGroup", _rewardClaimedGroup);
    io("_nextRewardPath", _nextRewardPath);
    io("_button", _button);
    io("_completePathColour", _completePathColour);
    io("_defaultPathColour", _defaultPathColour);
}

// _nextRewardPath is not reported, as a tile may go without one: both path methods test for it.
void DailyRewardTile::CheckData(std::vector<std::string>& problems) const {
    if (!_rewardImage) problems.push_back("field '_rewardImage': no reward picture set");
    if (!_claimableBackgroundImage) problems.push_back("field '_claimableBackgroundImage': no background set");
    if (!_claimRewardText) problems.push_back("field '_claimRewardText': no claim text set");
    if (!_rewardValueText) problems.push_back("field '_rewardValueText': no amount text set");
    if (!_rewardClaimedGroup) problems.push_back("field '_rewardClaimedGroup': no claimed group set");
    if (!_button) problems.push_back("field '_button': no button set");
}

void DailyRewardTile::Awake() {
    // The resting scale: Punch uses it as its strength, and a granted claim restores it.
    _defaultScale = transform()->localScale();
    if (_button) _button->onClick.AddListener([this] { OnClick(); });
}

std::string DailyRewardTile::IconGlyphName(const std::string& iconName) {
    std::string glyph = vb::IconFont::ForSprite(iconName);
    return glyph.empty() ? "gift" : glyph;
}

// Does not look at the Claimed flag; SetLockState has to follow to show it. Until then a tap only
// wiggles the hourglass.
void DailyRewardTile::Init(DailyRewardsViewModel* viewModel, PlayerDataDailyReward* reward, int day) {
    _rewardsViewmodel = viewModel;
    _reward = reward;
    _day = day;
    _canClaimReward = false;
    if (_claimRewardText) _claimRewardText->gameObject()->SetActive(false);
    if (_claimableBackgroundImage) _claimableBackgroundImage->gameObject()->SetActive(false);
    if (_rewardClaimedGroup) {
        // Without the kill, a fade left from an earlier showing would raise the alpha again.
        vb::Tween::Kill(_rewardClaimedGroup.get());
        _rewardClaimedGroup->SetAlpha(0);
    }
    SetAlpha(_rewardImage.get(), 1);
    const TitleDataReward* data = reward ? reward->Reward.get() : nullptr;
    if (_rewardImage) {
        auto* economy = Service<EconomyService>::Get();
        _rewardImage->SetIcon(IconGlyphName(economy && data ? economy->GetIconForReward(data) : std::string()));
    }
    // Only currency shows a number: an Amount of 50 reads 50, while another kind of reward, or
    // none, leaves the text blank.
    if (_rewardValueText)
        _rewardValueText->SetText(data && data->IsCurrency ? std::to_string(data->Amount) : std::string());
}

void DailyRewardTile::OnClick() {
    if (_canClaimReward)
        ClaimReward();
    else
        WiggleHourGlass();
}

void DailyRewardTile::WiggleHourGlass() {
    if (_rewardsViewmodel) _rewardsViewmodel->WiggleHourGlass();
}

// A tile with no reward counts as unclaimed and unlocks too; ClaimReward tests the reward before
// granting anything.
void DailyRewardTile::SetLockState() {
    if (_reward && _reward->Claimed)
        LockTile();
    else
        UnlockTile();
}

// The id lets OnClaimedReward find and kill the punch. LockTile's punch goes without it, so that
// kill passes it by.
void DailyRewardTile::Punch(bool withId) {
    auto punch = vb::DOPunchScale(transform(), _defaultScale, cPunchSeconds, 1, 0.1f);
    if (withId) punch->SetId(cTweenId);
}

void DailyRewardTile::UnlockTile() {
    if (_claimableBackgroundImage) {
        _claimableBackgroundImage->gameObject()->SetActive(true);
        // An earlier claimed look may have faded this to 0, so switching the object on is not
        // enough to show it.
        SetAlpha(_claimableBackgroundImage.get(), 1);
    }
    if (_claimRewardText) {
        _claimRewardText->gameObject()->SetActive(true);
        SetAlpha(_claimRewardText.get(), 1);
        _claimRewardText->SetText(vb::Localization::Get("claim"));
    }
    Punch(true);
    _canClaimReward = true;
}

void DailyRewardTile::ShowClaimedLook() {
    FadeGraphic(_claimableBackgroundImage.get(), 0, cFadeSeconds);
    if (_claimRewardText) {
        _claimRewardText->gameObject()->SetActive(true);
        _claimRewardText->SetText(vb::Localization::Get("claimed"));
        // The end of 100 lies far beyond opaque and FadeGraphic clamps it: from alpha 0 the text
        // is solid after a small part of cFadeSeconds, and from alpha 1 it stays solid.
        FadeGraphic(_claimRewardText.get(), 100, cFadeSeconds);
    }
    FadeGroup(_rewardClaimedGroup.get(), 1, cFadeSeconds);
    FadeGraphic(_rewardImage.get(), 0, cFadeSeconds);
}

// For a day found already claimed; a claim made on this tile goes through OnClaimedReward instead.
void DailyRewardTile::LockTile() {
    _canClaimReward = false;
    Punch(false);
    ShowClaimedLook();
}

void DailyRewardTile::ClaimReward() {
    UISounds::Play("RewardClaimed");
    // Both kinds of reward need a connection, and a missing network service counts as offline. The
    // tile stays claimable.
    auto* network = Service<NetworkService>::Get();
    if (!network || !network->HasConnectivity()) {
        if (auto* notifications = Service<NotificationService>::Get())
            notifications->ShowFeedbackNotification(vb::Localization::Get("offline"));
        return;
    }
    if (!_reward || !_reward->Reward) {
        vb::Log::Error("Daily reward tile " + std::to_string(_day) + " has no reward to claim");
        return;
    }
    if (_reward->Reward->IsCurrency) {
        // The day is claimed only once its currency is credited.
        if (_rewardsViewmodel && _rewardsViewmodel->RewardClaimed(*_reward, transform()->position()))
            OnClaimedReward(true);
        return;
    }
    auto* service = Service<DailyRewardsService>::Get();
    if (!service) {
        vb::Log::Error("No daily rewards service to grant day " + std::to_string(_day));
        return;
    }
    service->ClaimRewardForDay(_day, [this](bool granted) { OnClaimedReward(granted); });
}

void DailyRewardTile::OnClaimedReward(bool success) {
    if (!success) return;  // still claimable; the service has logged why
    // The unlock punch may still be swinging; it is stopped and the scale restored, so that the
    // new punch starts from the resting scale.
    vb::Tween::Kill(cTweenId);
    transform()->SetLocalScale(_defaultScale);
    Punch(true);
    ShowClaimedLook();
    _canClaimReward = false;
}

void DailyRewardTile::GoToNextRewardPath() {
    if (_nextRewardPath) _nextRewardPath->SetColor(_completePathColour);
}

void DailyRewardTile::ResetRewardPath() {
    if (_nextRewardPath) _nextRewardPath->SetColor(_defaultPathColour);
}

}  // namespace Pellow
