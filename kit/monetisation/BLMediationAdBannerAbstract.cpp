/*
 * Keeps one banner on screen and bridges the gap between asking for it and having it. A show that
 * comes too early leaves a one-time listener on the SDK module's loaded event;
 * TriggerLoadedEventImpl marks the banner loaded and raises that event, and the listener repeats
 * the show. Hiding removes the listener and clears the show flags, so a late load does not bring
 * back a banner that was dismissed.
 */
#include "kit/monetisation/BLMediationAdBannerAbstract.h"

#include "engine/core/Log.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

using A = BLAnalytics::AdAction;
constexpr auto kType = BLAnalytics::AdType::Banner;

bool BLMediationAdBannerAbstract::IsReady() const { return !BrightloopSDK::IsNoAd(BLAdType::Banner) && _isBannerLoaded; }

void BLMediationAdBannerAbstract::SubscribeShowOnceLoaded() {
    // Any earlier listener goes first, so repeated requests leave one listener and one show.
    UnsubscribeShowOnceLoaded();
    if (BLMax* max = MediationInstance())
        _showOnceLoaded = max->Callbacks().OnBannerAdLoaded.Subscribe(this, [this](const BLAdInfo&) { ShowOnceLoaded(); });
}

void BLMediationAdBannerAbstract::UnsubscribeShowOnceLoaded() {
    if (_showOnceLoaded && BLMax::HasInstance()) BLMax::Instance()->Callbacks().OnBannerAdLoaded.Unsubscribe(_showOnceLoaded);
    _showOnceLoaded = 0;
}

void BLMediationAdBannerAbstract::ShowOnceLoaded() {
    UnsubscribeShowOnceLoaded();
    // Cleared because the early request left it set, and ShowImpl would otherwise stop at its
    // already-asked check.
    _showBannerAsked = false;
    Show(_placement, nullptr);
}

void BLMediationAdBannerAbstract::LoadImpl() {
    // The listener is placed before LoadAd, so a load that reports at once is not missed.
    if (_isShowRequested) {
        vb::Log::Info("Subscribe to banner loaded event");
        SubscribeShowOnceLoaded();
    } else {
        UnsubscribeShowOnceLoaded();
    }
    LoadAd();
}

void BLMediationAdBannerAbstract::ShowImpl() {
    BLMediationManager::Instance()->IsShowBannerRequested = true;
    _placement = ShowingAdInfo.Placement();
    if (_isBannerShowing) {
        vb::Log::Info("Banner is already showing !");
        return;
    }
    if (_showBannerAsked) {
        vb::Log::Info("Banner is already asked !");
        return;
    }
    _showBannerAsked = true;
    _isBannerShowing = _isBannerLoaded;
    if (_isBannerLoaded) {
        ShowAd();
        // The unit reports its own display because banners get no displayed event from the SDK;
        // closing is raised the same way in HideImpl.
        RelayDisplayed(ShowingAdInfo);
        UnsubscribeShowOnceLoaded();
    } else {
        vb::Log::Info("Subscribe to banner loaded event");
        SubscribeShowOnceLoaded();
    }
}

void BLMediationAdBannerAbstract::HideImpl() {
    UnsubscribeShowOnceLoaded();
    BLMediationManager::Instance()->IsShowBannerRequested = false;
    // Closing is reported only for a banner that was showing, whereas HideAd and the flag reset
    // below run in each case, which also cancels a show still waiting.
    if (_isBannerShowing) RelayClosed();
    HideAd();
    _isBannerShowing = _showBannerAsked = _isShowing = false;
}

void BLMediationAdBannerAbstract::TriggerLoadedEventImpl() {
    _isLoading = false;
    // Must precede the event below: the waiting listener calls Show from inside it, and IsReady
    // and ShowImpl read this flag. It is not cleared in this class, so a loaded banner stays ready
    // unless ads are removed.
    _isBannerLoaded = true;
    if (BLMax* max = MediationInstance()) max->_loadedBannerAd = LoadedAdInfo;
    BLAnalytics::NewAdEvent(A::Loaded, kType, LoadedAdInfo.NetworkName, LoadedAdInfo.Placement());
    BLAdInfo info = LoadedAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnBannerAdLoaded.Invoke(info); });
}

void BLMediationAdBannerAbstract::TriggerDisplayedEventImpl() {
    BLAnalytics::NewAdEvent(A::Show, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
}

void BLMediationAdBannerAbstract::TriggerClosedEventImpl() {
    if (BLMax* max = MediationInstance()) max->_loadedBannerAd = ShowingAdInfo;
    BLAnalytics::NewAdEvent(A::Dismissed, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
}

void BLMediationAdBannerAbstract::TriggerClickedEventImpl() {
    BLAnalytics::NewAdEvent(A::Clicked, kType, ShowingAdInfo.NetworkName, ShowingAdInfo.Placement());
    BLAdInfo info = ShowingAdInfo;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnBannerAdClicked.Invoke(info); });
}

void BLMediationAdBannerAbstract::TriggerImpressionEventImpl() {
    BLAdInfo info = ShowingAdInfo;
    std::string id = _adId;
    RaiseOnBoth([&](BLMediationCallbacks& c) { c.OnBannerAdImpression.Invoke(id, info); });
}

void BLMediationAdBannerAbstract::TriggerLoadFailedEventImpl() {
    BLAnalytics::NewAdEvent(A::FailedShow, kType, "Max", BLMediationManager::FAIL_LOAD_PLACEMENT);
    RaiseOnBoth([](BLMediationCallbacks& c) { c.OnBannerAdFailedToLoad.Invoke(); });
}

}  // namespace Brightloop
