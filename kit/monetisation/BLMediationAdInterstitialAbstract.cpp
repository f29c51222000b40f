/*
 * Reports each step of an interstitial's life as an analytics event, then as an event raised on
 * both callback sets. Load events describe LoadedAdInfo; display, click, impression and close
 * events describe ShowingAdInfo, so the advertisement on screen and the one loaded for later are
 * kept apart. On close the show's callback is answered last.
 */
#include "kit/monetisation/BLMediationAdInterstitialAbstract.h"

#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

using A = BLAnalytics::AdAction;
constexpr auto kType = BLAnalytics::AdType::Interstitial;

void BLMediationAdInterstitialAbstract::TriggerLoadedEventImpl() {
    BLAnalytics::NewAdEvent(A::Loaded, kType, LoadedAdInfo.NetworkName, LoadedAdInfo.Placement());
    // Listeners get a local copy, so both callback sets see the same values even if a handler
    // makes the unit change LoadedAdInfo.
    BLAdInfo info = LoadedAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnInterstitialAdLoaded.Invoke(info); });
}

void BLMediationAdInterstitialAbstract::TriggerDisplayedEventImpl() {
    BLAnalytics::NewAdEvent(A::Show, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnInterstitialAdDisplayed.Invoke(info); });
}

void BLMediationAdInterstitialAbstract::TriggerClosedEventImpl() {
    BLAnalytics::NewAdEvent(A::Dismissed, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnInterstitialClosed.Invoke(info); });
    // Answered after the close events, so their listeners have run before the show's callback gets
    // true.
    Answer(true);
}

void BLMediationAdInterstitialAbstract::TriggerClickedEventImpl() {
    BLAnalytics::NewAdEvent(A::Clicked, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnInterstitialAdClicked.Invoke(info); });
}

void BLMediationAdInterstitialAbstract::TriggerImpressionEventImpl() {
    BLAnalytics::NewAdEvent(A::Impression, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    std::string id = _adId;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnInterstitialAdImpression.Invoke(id, info); });
}

void BLMediationAdInterstitialAbstract::TriggerLoadFailedEventImpl() {
    // A display failure also uses FailedShow; the "fail_load" placement tells the two apart, as a
    // failed load has no advertisement to describe.
    BLAnalytics::NewAdEvent(A::FailedShow, kType, "Max", BLMediationManager::FAIL_LOAD_PLACEMENT);
    RaiseOnBoth([](BLMediationCallbacks& c) { c.OnInterstitialAdFailedToLoad.Invoke(); });
}

void BLMediationAdInterstitialAbstract::TriggerDisplayFailedEventImpl() {
    BLAnalytics::NewAdEvent(A::FailedShow, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnInterstitialAdFailedToDisplay.Invoke(info); });
}

}  // namespace Brightloop
