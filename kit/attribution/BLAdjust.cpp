/*
 * Connects the kit to the attribution SDK. InitializeCallbacks registers remote defaults and
 * subscribes to the parent manager's initialization, the remote configuration and six impression
 * events. InitializeModule starts the SDK with the settings' token, reports consent and prepares
 * the stored counters. Each impression flows through Impression to TrackRevenue, which sends
 * single and summed revenue, and for interstitial and rewarded advertisements on to
 * CountImpression, which sends count and milestone events. Attribution changes and deep links come
 * back from the SDK and are passed to this module's listeners, then to the manager's.
 */
#include "kit/attribution/BLAdjust.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "hosted/DeferredAnswers.h"
#include "kit/attribution/BLMMPManager.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/tools/KitEndpoints.h"
#include "kit/core/tools/LocalisationUtils.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLAdjust);

namespace {
using vb::hosted::AttributionSdk;

// Shared by the SDK's callback and the time-out routine; whichever comes first sets done, and the
// other then leaves the answer alone.
struct PendingId {
    bool done = false;
    BLAdjust::IdAnswer answer;
    vb::RoutineHandle timer{};
};

// The shared pointer is taken by value so the coroutine keeps its own copy while suspended; a
// reference could dangle. A time-out answers with an empty string, not with an empty optional.
vb::Routine IdTimeout(std::shared_ptr<PendingId> pending) {
    co_await vb::WaitForSecondsRealtime(BLAdjust::kIdTimeout);
    if (pending->done) co_return;
    pending->done = true;
    if (pending->answer) pending->answer(std::string());
}

vb::hosted::AttributionIdKind SdkKind(BLAdjustSdkParameter kind) {
    switch (kind) {
        case BLAdjustSdkParameter::AdjustId: return vb::hosted::AttributionIdKind::Adid;
        case BLAdjustSdkParameter::GoogleAdId: return vb::hosted::AttributionIdKind::GoogleAdId;
        case BLAdjustSdkParameter::Idfa: return vb::hosted::AttributionIdKind::Idfa;
        case BLAdjustSdkParameter::Idfv: return vb::hosted::AttributionIdKind::Idfv;
        case BLAdjustSdkParameter::AmazonAdId: return vb::hosted::AttributionIdKind::AmazonAdId;
    }
    throw std::invalid_argument("unknown identifier kind");
}

// Neutral means a group of one impression whose amount is treated as unchanged, so SendAggregated
// can keep the real network, ad unit and placement.
bool IsNeutral(int frequency, double multiplier, double incrementer) {
    // Cut to integers: a multiplier of 1.9 still counts as neutral.
    return frequency == 1 && static_cast<long long>(multiplier) == 1 && static_cast<long long>(incrementer) == 0;
}
}  // namespace

const char* BLAdjustSdkParameterName(BLAdjustSdkParameter kind) {
    switch (kind) {
        case BLAdjustSdkParameter::AdjustId: return "AdjustId";
        case BLAdjustSdkParameter::GoogleAdId: return "GoogleAdId";
        case BLAdjustSdkParameter::Idfa: return "Idfa";
        case BLAdjustSdkParameter::Idfv: return "Idfv";
        case BLAdjustSdkParameter::AmazonAdId: return "AmazonAdId";
    }
    return "Unknown";
}

BLModule* BLAdjust::Parent() const { return BLMMPManager::Instance(); }

// InitializeCallbacks registers 0 as the default for this key, which gives production, so the
// sandbox has to be asked for by remote configuration.
vb::hosted::AttributionEnvironment BLAdjust::GetEnvironment() {
    return BLRemoteConfig::GetBooleanValue(RC_ADJUST_SANDBOX) ? vb::hosted::AttributionEnvironment::Sandbox
                                                              : vb::hosted::AttributionEnvironment::Production;
}

void BLAdjust::TrackSimpleEvent(const std::string& token) { AttributionSdk::Instance().TrackEvent(token); }

void BLAdjust::InitializeCallbacks() {
    // These defaults make each impression its own group and leave its amount unchanged.
    BLRemoteConfig::AddDefaultValues({{RC_ADJUST_SANDBOX, BLRemoteValue(int32_t{0})},
                                      {RC_REV_EVENT_FREQ, BLRemoteValue(int32_t{1})},
                                      {RC_REV_AMOUNT_MULT, BLRemoteValue(int32_t{1})},
                                      {RC_REV_AMOUNT_INCR, BLRemoteValue(int32_t{0})}});
    _initializeHook = BLMMPManager::Instance()->Callbacks().Initialization.Subscribe(this, [this] { Initialize(); });
    _remoteHook = BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool ok) { UpdateRemoteConfValues(ok); });
    BLMediationCallbacks& m = BLMediation::Callbacks();
    auto handler = [this](BLAdType type) {
        return [this, type](const std::string& adUnitId, const BLAdInfo& info) { Impression(type, adUnitId, info); };
    };
    _interImpressionCallback = m.OnInterstitialAdImpression.Subscribe(this, handler(BLAdType::Interstitial));
    _bannerImpressionCallback = m.OnBannerAdImpression.Subscribe(this, handler(BLAdType::Banner));
    _rewardedImpressionCallback = m.OnRewardedAdImpression.Subscribe(this, handler(BLAdType::Rewarded));
    _crosspromoImpressionCallback = m.OnCrosspromoAdImpression.Subscribe(this, handler(BLAdType::CROSSPROMO));
    _mrecImpressionCallback = m.OnMrecAdImpression.Subscribe(this, handler(BLAdType::MREC));
    _appOpenImpressionCallback = m.OnAppOpenAdImpression.Subscribe(this, handler(BLAdType::AppOpen));
}

void BLAdjust::ClearInitialization() {
    if (BLMMPManager::HasInstance()) BLMMPManager::Instance()->Callbacks().Initialization.Unsubscribe(_initializeHook);
    if (BLMediationManager::HasInstance()) {
        BLMediationCallbacks& m = BLMediation::Callbacks();
        m.OnInterstitialAdImpression.Unsubscribe(_interImpressionCallback);
        m.OnBannerAdImpression.Unsubscribe(_bannerImpressionCallback);
        m.OnRewardedAdImpression.Unsubscribe(_rewardedImpressionCallback);
        m.OnCrosspromoAdImpression.Unsubscribe(_crosspromoImpressionCallback);
        m.OnMrecAdImpression.Unsubscribe(_mrecImpressionCallback);
        m.OnAppOpenAdImpression.Unsubscribe(_appOpenImpressionCallback);
    }
    _initializeHook = _interImpressionCallback = _bannerImpressionCallback = _rewardedImpressionCallback =
        _crosspromoImpressionCallback = _mrecImpressionCallback = _appOpenImpressionCallback = 0;
}

// The success flag is not looked at, so the values are read again after a failure too, and
// whatever the getters return then is used.
void BLAdjust::UpdateRemoteConfValues(bool) {
    _revenueEventFrequency = BLRemoteConfig::GetIntValue(RC_REV_EVENT_FREQ);
    _revenueAmountMultiplier = BLRemoteConfig::GetDoubleValue(RC_REV_AMOUNT_MULT);
    _revenueAmountIncrementer = BLRemoteConfig::GetDoubleValue(RC_REV_AMOUNT_INCR);
}

void BLAdjust::InitializeModule() {
    const vb::hosted::AttributionEnvironment environment = GetEnvironment();
    Log(std::string("Environment : ") +
        (environment == vb::hosted::AttributionEnvironment::Sandbox ? "sandbox" : "production"));
    AttributionSdk& sdk = AttributionSdk::Instance();
    std::string cohort;
    // Joins the test ids with commas: "a" and "b" give "a,b", and an empty list is reported as
    // "none".
    for (const BLABTest& t : BLRemoteConfig::CurrentABTests()) cohort += (cohort.empty() ? "" : ",") + t.Id;
    sdk.AddGlobalCallbackParameter("user_cohort", cohort.empty() ? "none" : cohort);
    BLCore* core = BLCore::Instance();
    sdk.AddGlobalCallbackParameter("BrightloopSDK", core ? core->ModuleInfo().Version : std::string());

    BLAdjustSettings* s = Settings();
    const std::string token = s->Token();
    vb::hosted::AttributionConfig config;
    config.appToken = token;
    config.environment = environment;
    config.logLevel = s->logLevel;
    config.preinstallTracking = true;
    config.sendInBackground = s->sendInBackground;
    // The callbacks may be called long after this method, so they hold a Ref and do nothing once
    // the module is gone.
    vb::Ref<BLAdjust> self(this);
    config.attributionChanged = [self](const vb::hosted::AttributionRecord& a) {
        if (self) self->attributionChangedDelegate(a);
    };
    config.deferredDeepLink = [self](const std::string& link) {
        if (self) self->OnDeferredDeepLink(link);
    };
    sdk.Start(config);

    // Reads the consent when the location answer comes, not when the SDK starts. The two personal
    // data options are "1" only with full acceptance, while sharing itself follows targeted
    // advertising alone.
    auto share = [](const Location& location) {
        const BLGDPRStatus& gdpr = BLUserConsent::GdprStatus();
        const std::string full = gdpr.IsFullyAccepted() ? "1" : "0";
        vb::hosted::AttributionSharing sharing;
        sharing.enabled = gdpr.TargetedAdvertisingAccepted;
        sharing.granularOptions = {{"google_dma", "eea", LocalisationUtils::isEEA(location) ? "1" : "0"},
                                   {"google_dma", "ad_personalization", full},
                                   {"google_dma", "ad_user_data", full}};
        AttributionSdk::Instance().TrackThirdPartySharing(sharing);
    };
    // Without a geolocation address there is nothing to ask: the location is unknown, as after a failure.
    if (KitEndpoints::GeolocationUrl().empty())
        vb::hosted::DeferredAnswers::Post([share] { share(Location{}); });
    else
        LocalisationUtils::GetLocalisationCode(share);

    // Only a refusal is reported; with consent given, the SDK's measurement setting is left as it
    // is.
    if (!BLUserConsent::GdprStatus().AnalyticsAccepted) sdk.SetMeasurementConsent(false);

    if (token.empty()) LogError("App Token is missing in BL Adjust Settings");
    // An empty token does not stop the steps above or below; it only makes the module's
    // initialization end as failed.
    InitializationComplete(!token.empty());

    if (core && core->IsFirstConnection()) vb::StoredSettings::SetInt(PP_PLAYTIME, 0);
    // Must be set before RetentionCheck, which compares it with each trigger's day; without a core
    // it counts as day 0.
    daysSinceFirstConnection = core ? core->DaysSinceFirstConnection() : 0;
    RetentionCheck();
    // Seeded only when missing, so counts from earlier sessions go on.
    if (!vb::StoredSettings::HasKey(PP_NB_RV)) vb::StoredSettings::SetInt(PP_NB_RV, 0);
    if (!vb::StoredSettings::HasKey(PP_NB_INTERSTITIAL)) vb::StoredSettings::SetInt(PP_NB_INTERSTITIAL, 0);
    vb::StoredSettings::Save();
}

// Sends at most one event per trigger day. On day 3 the key is the prefix followed by "3"; if it
// is not stored yet, it is stored and the event sent, so a second start that day sends nothing.
// The search ends at the first trigger for the day, so a later one for the same day is not
// reached.
void BLAdjust::RetentionCheck() {
    for (const BLRetentionEventTrigger& t : Settings()->RetentionEventTriggers) {
        if (t.DayNumber != daysSinceFirstConnection) continue;
        const std::string key = PP_ADJUST_TOKEN_RET_PREFIX + std::to_string(t.DayNumber);
        if (!vb::StoredSettings::HasKey(key)) {
            vb::StoredSettings::SetInt(key, daysSinceFirstConnection);
            TrackSimpleEvent(t.AdjustToken);
        }
        return;
    }
}

// Revenue is tracked first and needs no settings, so it is counted even when they are missing.
// Types other than interstitial and rewarded stop after the revenue.
void BLAdjust::Impression(BLAdType type, const std::string& adUnitId, const BLAdInfo& adInfo) {
    TrackRevenue(adUnitId, adInfo);
    BLAdjustSettings* s = Settings();
    if (!s) return;
    if (type == BLAdType::Interstitial)
        CountImpression(PP_NB_INTERSTITIAL, nbInterstitial, s->AdjustEventInterID, s->InterstitialEventTriggers);
    else if (type == BLAdType::Rewarded)
        CountImpression(PP_NB_RV, nbRV, s->AdjustEventRewardedID, s->RvEventTriggers);
}

void BLAdjust::RunCallback(BLAdType adType, const BLAdInfo& adInfo) { Impression(adType, adInfo.AdUnitIdentifier, adInfo); }

// Infinite, NaN and negative amounts become 0, because one NaN or infinity added to the running
// sum would spoil it until the next reset. The impression itself is still tracked and counted.
double BLAdjust::CountedRevenue(const BLAdInfo& adInfo) {
    if (std::isfinite(adInfo.Revenue) && adInfo.Revenue >= 0.0) return adInfo.Revenue;
    LogError("Impression revenue " + BLRemoteConfig::NumberText(adInfo.Revenue) + " is not a revenue: counted as 0");
    return 0.0;
}

void BLAdjust::TrackRevenue(const std::string& adUnitId, const BLAdInfo& adInfo) {
    const double revenue = CountedRevenue(adInfo);
    _revenueEventCounter += 1;
    _revenuAmountCounter += revenue;
    AttributionSdk::Instance().TrackAdRevenue(
        {AdjustAdRevenueSourceAppLovinMAX, revenue, "USD", adInfo.NetworkName, adUnitId, adInfo.Placement()});
    // With frequency 3 and revenues 0.01, 0.02 and 0.03, the third impression hands on the sum
    // 0.06, and both counters start again. The counter is at least 1 here, so a frequency of 0 or
    // less sends no summed event.
    if (_revenueEventCounter == _revenueEventFrequency) {
        SendAggregated(adUnitId, adInfo);
        _revenueEventCounter = 0;
        _revenuAmountCounter = 0.0;
    }
}

void BLAdjust::SendAggregated(const std::string& adUnitId, const BLAdInfo& adInfo) {
    // The incrementer counts hundred-thousandths of a dollar: a sum of 0.03 with multiplier 2 and
    // incrementer 500 gives 0.06 + 0.005 = 0.065.
    const double amount = _revenueAmountMultiplier * _revenuAmountCounter + _revenueAmountIncrementer / 100000.0;
    const bool neutral = IsNeutral(_revenueEventFrequency, _revenueAmountMultiplier, _revenueAmountIncrementer);
    // The suffix on the source tells summed events from the single ones already sent. A group of
    // several impressions has no one network, unit or placement, so "aggregated" takes their
    // place.
    AttributionSdk::Instance().TrackAdRevenue({std::string(AdjustAdRevenueSourceAppLovinMAX) + "_aggregated", amount,
                                               "USD", neutral ? adInfo.NetworkName : "aggregated",
                                               neutral ? adUnitId : "aggregated",
                                               neutral ? adInfo.Placement() : "aggregated"});
    Log("TRACK EVENT : - frequency : " + std::to_string(_revenueEventFrequency) +
        " - multiplier : " + BLRemoteConfig::NumberText(_revenueAmountMultiplier) +
        " - incrementer : " + BLRemoteConfig::NumberText(_revenueAmountIncrementer) +
        " - aggregate revenue : " + BLRemoteConfig::NumberText(_revenuAmountCounter) + "Final revenue " +
        BLRemoteConfig::NumberText(amount));
}

// The stored count carries over between sessions, and the mirror field follows it. With 9 stored,
// this impression is number 10: the general token is sent, then that of the first trigger set at
// exactly 10; further triggers with the same number are skipped.
void BLAdjust::CountImpression(const char* key, int& mirror, const std::string& token,
                               const std::vector<BLAdImpressionEventTrigger>& triggers) {
    const int n = vb::StoredSettings::GetInt(key, 0) + 1;
    mirror = n;
    vb::StoredSettings::SetInt(key, n);
    TrackSimpleEvent(token);
    for (const BLAdImpressionEventTrigger& t : triggers)
        if (t.Impressions == n) {
            TrackSimpleEvent(t.AdjustToken);
            break;
        }
}

void BLAdjust::attributionChangedDelegate(const vb::hosted::AttributionRecord& attribution) {
    Log("Attribution changed");
    BLAttributionInfo info = BLAttributionInfo::Builder()
                                 .SetNetwork(attribution.network)
                                 .SetCampaign(attribution.campaign)
                                 .SetAdGroup(attribution.adgroup)
                                 .SetCreative(attribution.creative)
                                 .SetTrackerName(attribution.trackerName)
                                 .SetTrackerToken(attribution.trackerToken)
                                 .Build();
    BLAnalytics::NewDesignEvent("NetworkAttribution:" + info.network, 0.0f);
    Callbacks().OnAttributionChanged.Invoke(info);
    if (BLMMPManager::HasInstance()) BLMMPManager::Instance()->Callbacks().OnAttributionChanged.Invoke(info);
}

void BLAdjust::OnDeferredDeepLink(const std::string& link) {
    Callbacks().OnDeferredDeepLink.Invoke(link);
    if (BLMMPManager::HasInstance()) BLMMPManager::Instance()->Callbacks().OnDeferredDeepLink.Invoke(link);
}

// Answers with the identifier, with an empty string after the time-out, or with an empty optional
// when the module is not initialized or the request throws.
void BLAdjust::GetAdjustSdkStringParam(BLAdjustSdkParameter kind, IdAnswer answer) {
    const std::string name = BLAdjustSdkParameterName(kind);
    BLAdjust* module = BLAdjust::HasInstance() ? BLAdjust::Instance() : vb::GameObject::FindObjectOfType<BLAdjust>();
    if (!module || !module->IsInitialized()) {
        vb::Log::Error("[BL Adjust] Can't request " + name + ",  Adjust SDK not initialized");
        // Posted instead of called here, so the caller does not get its answer from inside its own
        // call.
        vb::hosted::DeferredAnswers::Post([answer = std::move(answer)] {
            if (answer) answer(std::nullopt);
        });
        return;
    }
    auto pending = std::make_shared<PendingId>();
    pending->answer = std::move(answer);
    // Started before the request, so an SDK that answers at once finds a timer it can stop.
    pending->timer = vb::StartRoutine(module, IdTimeout(pending));
    vb::Ref<BLAdjust> self(module);
    try {
        AttributionSdk::Instance().GetId(SdkKind(kind), [pending, self, name](const std::string& value) {
            if (pending->done) return;  // the time-out came first
            pending->done = true;
            if (self) {
                // Identifiers are not written to the log.
                self->Log("Get " + name + " = " + (value.empty() ? "" : "***"));
                vb::StopRoutine(pending->timer);
            }
            if (pending->answer) pending->answer(value);
        });
    } catch (const std::exception& e) {
        module->LogError("Error getting " + name + ": " + e.what());
        // Set before the failure is posted, so neither the time-out nor a late SDK answer can
        // reach the caller as well.
        pending->done = true;
        vb::StopRoutine(pending->timer);
        vb::hosted::DeferredAnswers::Post([pending] {
            if (pending->answer) pending->answer(std::nullopt);
        });
    }
}

}  // namespace Brightloop
