/*
 * Relays a rewarded unit's events and tracks whether its reward has arrived. LoadImpl clears
 * hasBeenRewarded, RelayReward sets it, and the close event answers the show's callback with it.
 * The reward must therefore be relayed before the close for the callback to get true.
 */
#include "kit/monetisation/BLMediationAdRewardedAbstract.h"

#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

using A = BLAnalytics::AdAction;
constexpr auto kType = BLAnalytics::AdType::RewardedVideo;

void BLMediationAdRewardedAbstract::LoadImpl() {
    // Cleared before the load, so a reward from the previous advertisement cannot count for the
    // next one.
    hasBeenRewarded = false;
    LoadAd();
}

void BLMediationAdRewardedAbstract::RelayReward() {
    // This call already raises the reward event on the manager's callbacks, so only the SDK
    // module's set is left to raise below; RaiseOnBoth here would tell the manager's listeners
    // twice.
    BLMediationManager::TriggerRewardEvent(ShowingAdInfo, static_cast<int>(kType));
    BLAdInfo info = ShowingAdInfo;
    if (BLMax* max = MediationInstance()) max->Callbacks().OnRewardedAdRewardReceived.Invoke(info);
    hasBeenRewarded = true;
}

void BLMediationAdRewardedAbstract::TriggerLoadedEventImpl() {
    BLAnalytics::NewAdEvent(A::Loaded, kType, LoadedAdInfo.NetworkName, LoadedAdInfo.Placement());
    BLAdInfo info = LoadedAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnRewardedAdLoaded.Invoke(info); });
}

void BLMediationAdRewardedAbstract::TriggerDisplayedEventImpl() {
    BLAnalytics::NewAdEvent(A::Show, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnRewardedAdDisplayed.Invoke(info); });
}

void BLMediationAdRewardedAbstract::TriggerClosedEventImpl() {
    BLAnalytics::NewAdEvent(A::Dismissed, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnRewardedAdClosed.Invoke(info); });
    // Load, display, close answers false; load, display, reward, close answers true.
    Answer(hasBeenRewarded);
}

void BLMediationAdRewardedAbstract::TriggerClickedEventImpl() {
    BLAnalytics::NewAdEvent(A::Clicked, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnRewardedAdClicked.Invoke(info); });
}

void BLMediationAdRewardedAbstract::TriggerImpressionEventImpl() {
    BLAnalytics::NewAdEvent(A::Impression, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    std::string id = _adId;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnRewardedAdImpression.Invoke(id, info); });
}

void BLMediationAdRewardedAbstract::TriggerLoadFailedEventImpl() {
    // FailedShow serves both failures; the "fail_load" placement marks the one that has no
    // advertisement to describe.
    BLAnalytics::NewAdEvent(A::FailedShow, kType, "Max", BLMediationManager::FAIL_LOAD_PLACEMENT);
    RaiseOnBoth([](BLMediationCallbacks& c) { c.OnRewardedAdFailedToLoad.Invoke(); });
}

void BLMediationAdRewardedAbstract::TriggerDisplayFailedEventImpl() {
    BLAnalytics::NewAdEvent(A::FailedShow, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnRewardedAdFailedToDisplay.Invoke(info); });
}

}  // namespace Brightloop
