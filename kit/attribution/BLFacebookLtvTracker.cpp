/*
 * Logs an app event whenever lifetime impression revenue passes a configured threshold. The module
 * starts when the app-events module reports its result, and sends the event for zero once at that
 * point. From then on the mediation callbacks bring each impression to CheckAndTrackThreashold,
 * which compares the lifetime total before and after it. The total read there is taken to include
 * the current impression already, so the order in which revenue is added and this handler runs
 * matters.
 */
#include "kit/attribution/BLFacebookLtvTracker.h"

#include <charconv>

#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "hosted/AppEventsSdk.h"
#include "kit/attribution/BLFacebook.h"
#include "kit/attribution/BLMMPManager.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationLtvTracker.h"
#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

VB_COMPONENT(BLFacebookLtvTracker);

BLModule* BLFacebookLtvTracker::Parent() const { return BLMMPManager::Instance(); }

// Writes the shortest fixed-point text that reads back as the same float, independent of locale,
// then splits it at the point: 0.05 gives "ad_revenue_0_05_usd" and 1 gives "ad_revenue_1_0_usd".
std::string BLFacebookLtvTracker::GetFBEventId(float ltvThreshold) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, ltvThreshold, std::chars_format::fixed);
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    // A whole number is written without a point, and the split below needs one.
    if (text.find('.') == std::string::npos) text += ".0";
    const size_t dot = text.find('.');
    return "ad_revenue_" + text.substr(0, dot) + "_" + text.substr(dot + 1) + "_usd";
}

void BLFacebookLtvTracker::InitializeCallbacks() {
    // Starts after the app-events module, whatever its result.
    _facebookHook = BLFacebook::Instance()->Callbacks().OnInitialized.Subscribe(this, [this](bool) { Initialize(); });
    BLMediationCallbacks& m = BLMediation::Callbacks();
    auto handler = [this](const std::string& id, const BLAdInfo& info) { CheckAndTrackThreashold(id, info); };
    _impressionHooks[0] = m.OnInterstitialAdImpression.Subscribe(this, handler);
    _impressionHooks[1] = m.OnRewardedAdImpression.Subscribe(this, handler);
    _impressionHooks[2] = m.OnBannerAdImpression.Subscribe(this, handler);
    _impressionHooks[3] = m.OnMrecAdImpression.Subscribe(this, handler);
    _impressionHooks[4] = m.OnAppOpenAdImpression.Subscribe(this, handler);
}

// Drops the impression handlers but leaves the subscription to the app-events module in place.
void BLFacebookLtvTracker::ClearInitialization() {
    if (BLMediationManager::HasInstance()) {
        BLMediationCallbacks& m = BLMediation::Callbacks();
        m.OnInterstitialAdImpression.Unsubscribe(_impressionHooks[0]);
        m.OnRewardedAdImpression.Unsubscribe(_impressionHooks[1]);
        m.OnBannerAdImpression.Unsubscribe(_impressionHooks[2]);
        m.OnMrecAdImpression.Unsubscribe(_impressionHooks[3]);
        m.OnAppOpenAdImpression.Unsubscribe(_impressionHooks[4]);
    }
    for (int& h : _impressionHooks) h = 0;
}

void BLFacebookLtvTracker::InitializeModule() {
    vb::hosted::AppEventsSdk& sdk = vb::hosted::AppEventsSdk::Instance();
    // The presence of the key, not its value, marks the zero event as sent. If the SDK is not up,
    // the key stays unwritten and a later start tries again.
    if (sdk.IsInitialized() && !vb::StoredSettings::HasKey(PP_EVENT0)) {
        sdk.LogAppEvent(GetFBEventId(0.0f));
        vb::StoredSettings::SetFloat(PP_EVENT0, 0.0f);
        vb::StoredSettings::Save();
    }
    InitializationComplete(sdk.IsInitialized());
}

void BLFacebookLtvTracker::CheckAndTrackThreashold(const std::string&, const BLAdInfo& adInfo) {
    vb::hosted::AppEventsSdk& sdk = vb::hosted::AppEventsSdk::Instance();
    if (!sdk.IsInitialized()) {
        LogError("Facebook SDK was not initialized. Aborting CheckAndTrackThreshold");
        return;
    }
    const double lifetime = BLMediationLtvTracker::GetImpressionLtvValue();
    // Compared in the thresholds' own precision, so that landing exactly on 0.05 counts as crossing it.
    const float after = static_cast<float>(lifetime);
    const float before = static_cast<float>(lifetime - adInfo.Revenue);
    // The lower bound is exclusive and the upper inclusive, so one impression can log several
    // thresholds but does not repeat one it started on. Going from 0.04 to 0.12 with thresholds
    // 0.05 and 0.1 logs both; going on from exactly 0.05 does not log 0.05 again.
    for (float t : Settings()->LtvThresholds)
        if (before < t && t <= after) sdk.LogAppEvent(GetFBEventId(t));
}

}  // namespace Brightloop
