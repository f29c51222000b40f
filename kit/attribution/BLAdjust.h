#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hosted/AttributionSdk.h"
#include "kit/attribution/BLAdjustSettings.h"
#include "kit/attribution/BLMMPCallbacks.h"
#include "kit/core/BLAdInfo.h"
#include "kit/core/BLAdType.h"
#include "kit/core/BLModuleAbstract.h"

namespace Brightloop {

enum class BLAdjustSdkParameter { AdjustId = 0, GoogleAdId = 1, Idfa = 2, Idfv = 3, AmazonAdId = 4 };

// The attribution module: starts the attribution SDK after consent, reports every impression's
// revenue (one by one, and every N impressions as a remotely scaled sum), counts interstitial and
// rewarded impressions and retention days, forwards consent, and turns the SDK's attribution into a
// record, a design event and the attribution events.
class BLAdjust : public BLModuleAbstract<BLAdjust, BLMMPCallbacks, BLAdjustSettings> {
public:
    static constexpr const char* AdjustAdRevenueSourceAppLovinMAX = "applovin_max_sdk";
    static constexpr const char* RC_ADJUST_SANDBOX = "AdjustSandbox";
    static constexpr const char* RC_REV_EVENT_FREQ = "RevenueEventFrequency";
    static constexpr const char* RC_REV_AMOUNT_MULT = "RevenueAmountMultiplier";
    static constexpr const char* RC_REV_AMOUNT_INCR = "RevenueAmountIncrementer";
    static constexpr const char* PP_PLAYTIME = "playtime";
    static constexpr const char* PP_NB_RV = "nbRV";
    static constexpr const char* PP_NB_INTERSTITIAL = "nbInterstitial";
    static constexpr const char* PP_ADJUST_TOKEN_RET_PREFIX = "AdjustTokenRet";
    // Seconds an identifier request waits for the SDK.
    static constexpr float kIdTimeout = 5.0f;

    using IdAnswer = std::function<void(const std::optional<std::string>&)>;

    int daysSinceFirstConnection = 0;
    int nbRV = 0;
    int nbInterstitial = 0;

    static vb::hosted::AttributionEnvironment GetEnvironment();
    static void TrackSimpleEvent(const std::string& token);
    // The impression handling of that format; formats other than interstitial and rewarded only
    // count revenue.
    void RunCallback(BLAdType adType, const BLAdInfo& adInfo);

    // Each answers once, on a later frame: nothing when the module has not started, "" when the SDK
    // has not answered within 5 s.
    static void GetAdjustId(IdAnswer answer) { GetAdjustSdkStringParam(BLAdjustSdkParameter::AdjustId, std::move(answer)); }
    static void GetIdfa(IdAnswer answer) { GetAdjustSdkStringParam(BLAdjustSdkParameter::Idfa, std::move(answer)); }
    static void GetIdfv(IdAnswer answer) { GetAdjustSdkStringParam(BLAdjustSdkParameter::Idfv, std::move(answer)); }
    static void GetAmazonAdId(IdAnswer answer) { GetAdjustSdkStringParam(BLAdjustSdkParameter::AmazonAdId, std::move(answer)); }
    static void GetGoogleAdId(IdAnswer answer) { GetAdjustSdkStringParam(BLAdjustSdkParameter::GoogleAdId, std::move(answer)); }
    static void GetAdjustSdkStringParam(BLAdjustSdkParameter kind, IdAnswer answer);

    void UpdateRemoteConfValues(bool);
    void attributionChangedDelegate(const vb::hosted::AttributionRecord& attribution);
    void OnDeferredDeepLink(const std::string& link);

    // The revenue the module counts for an impression: negative or non-finite revenue is logged and
    // counted as 0.
    double CountedRevenue(const BLAdInfo& adInfo);

    BLModule* Parent() const override;
    std::string EventName() const override { return "Adjust"; }
    std::string RemoteConfigKey() const override { return "BLAdjust"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    void TrackRevenue(const std::string& adUnitId, const BLAdInfo& adInfo);
    void SendAggregated(const std::string& adUnitId, const BLAdInfo& adInfo);
    void CountImpression(const char* key, int& mirror, const std::string& token,
                         const std::vector<BLAdImpressionEventTrigger>& triggers);
    void RetentionCheck();
    void Impression(BLAdType type, const std::string& adUnitId, const BLAdInfo& adInfo);

    int _revenueEventCounter = 0;
    double _revenuAmountCounter = 0.0;
    int _revenueEventFrequency = 0;
    double _revenueAmountMultiplier = 0.0;
    double _revenueAmountIncrementer = 0.0;
    int _interImpressionCallback = 0, _bannerImpressionCallback = 0, _rewardedImpressionCallback = 0,
        _crosspromoImpressionCallback = 0, _mrecImpressionCallback = 0, _appOpenImpressionCallback = 0;
    int _initializeHook = 0, _remoteHook = 0;
};

const char* BLAdjustSdkParameterName(BLAdjustSdkParameter kind);

}  // namespace Brightloop
