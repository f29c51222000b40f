/*
 * Shows and hides a medium rectangle and reports its events on both callback sets. The loaded
 * event sets the flag that ShowImpl needs before it calls ShowAd; ShowImpl and HideImpl then relay
 * the displayed and closed events themselves. The show's callback gets true on display, not on
 * close as for an interstitial.
 */
#include "kit/monetisation/BLMediationAdMrecAbstract.h"

#include "engine/core/Log.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

using A = BLAnalytics::AdAction;
constexpr auto kType = BLAnalytics::AdType::MREC;

bool BLMediationAdMrecAbstract::IsReady() const { return !BrightloopSDK::IsNoAd(BLAdType::MREC) && _isMrecLoaded; }

void BLMediationAdMrecAbstract::ShowImpl() {
    if (_isMrecShowing) {
        vb::Log::Info("MREC is already showing !");
        return;
    }
    _showMrecAsked = true;
    // A request before the load leaves this false and stops short of ShowAd, so a later request is
    // not turned away as already showing.
    _isMrecShowing = _isMrecLoaded;
    if (!_isMrecLoaded) return;
    ShowAd();
    RelayDisplayed(ShowingAdInfo);
}

void BLMediationAdMrecAbstract::HideImpl() {
    // Closed is relayed only if a rectangle was showing, and before the flags are reset.
    if (_isMrecShowing) RelayClosed();
    HideAd();
    // _isMrecLoaded is left alone, so the rectangle can be shown again without a new load.
    _isMrecShowing = _showMrecAsked = _isShowing = false;
}

void BLMediationAdMrecAbstract::TriggerLoadedEventImpl() {
    // Set before the listeners run, so a handler of OnMrecAdLoaded that shows the rectangle finds
    // it loaded.
    _isMrecLoaded = true;
    BLAnalytics::NewAdEvent(A::Loaded, kType, LoadedAdInfo.NetworkName, LoadedAdInfo.Placement());
    BLAdInfo info = LoadedAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnMrecAdLoaded.Invoke(info); });
}

void BLMediationAdMrecAbstract::TriggerDisplayedEventImpl() {
    BLAnalytics::NewAdEvent(A::Show, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnMrecAdDisplayed.Invoke(info); });
    Answer(true);
}

void BLMediationAdMrecAbstract::TriggerClosedEventImpl() {
    BLAnalytics::NewAdEvent(A::Dismissed, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnMrecAdClosed.Invoke(info); });
}

void BLMediationAdMrecAbstract::TriggerClickedEventImpl() {
    BLAnalytics::NewAdEvent(A::Clicked, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnMrecAdClicked.Invoke(info); });
}

void BLMediationAdMrecAbstract::TriggerImpressionEventImpl() {
    BLAdInfo info = ShowingAdInfo;
    std::string id = _adId;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnMrecAdImpression.Invoke(id, info); });
}

void BLMediationAdMrecAbstract::TriggerLoadFailedEventImpl() {
    BLAnalytics::NewAdEvent(A::FailedShow, kType, "Max", BLMediationManager::FAIL_LOAD_PLACEMENT);
    RaiseOnBoth([](BLMediationCallbacks& c) { c.OnMrecAdFailedToLoad.Invoke(); });
}

}  // namespace Brightloop
