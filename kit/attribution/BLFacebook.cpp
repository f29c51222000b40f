/*
 * Turns ad impressions into purchase events of a fixed size. Mediation's impression callbacks feed
 * ImpressionEvent, which adds the revenue to a running balance and, once the balance holds a chunk
 * and enough impressions have passed, logs one purchase and takes one chunk off. The remainder is
 * written to the stored settings after each impression, and InitializeModule reads it back at the
 * next start. That start is triggered by the attribution manager's Initialization callback, while
 * the remote config's own callback refreshes the chunk size, frequency and scaling.
 */
#include "kit/attribution/BLFacebook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "hosted/AppEventsSdk.h"
#include "kit/attribution/BLMMPManager.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/tools/InvariantNumber.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

VB_COMPONENT(BLFacebook);

namespace {
// True when the remote values leave the revenue as it is. The casts drop fractions, so a
// multiplier of 1.5 still counts as 1 and an incrementer of 0.9 as 0.
bool IsNeutral(int frequency, double multiplier, double incrementer) {
    return frequency == 1 && static_cast<long long>(multiplier) == 1 && static_cast<long long>(incrementer) == 0;
}
std::string Number(double v) { return InvariantNumber::Format(v); }
constexpr double kRevenueSlack = 1e-9;
}  // namespace

BLModule* BLFacebook::Parent() const { return BLMMPManager::Instance(); }

void BLFacebook::InitializeCallbacks() {
    // These defaults are the neutral combination: a purchase may follow each impression, unscaled,
    // in chunks of 0.01.
    BLRemoteConfig::AddDefaultValues({{RC_REV_EVENT_FREQ, BLRemoteValue(int32_t{1})},
                                      {RC_REV_AMOUNT_MULT, BLRemoteValue(int32_t{1})},
                                      {RC_REV_AMOUNT_INCR, BLRemoteValue(int32_t{0})},
                                      {RC_REV_MIN_VALUE, BLRemoteValue(0.01)}});
    _initializeHook = BLMMPManager::Instance()->Callbacks().Initialization.Subscribe(this, [this] { Initialize(); });
    BLMediationCallbacks& m = BLMediation::Callbacks();
    auto handler = [this](const std::string& id, const BLAdInfo& info) { ImpressionEvent(id, info); };
    m.OnInterstitialAdImpression.Subscribe(this, handler);
    m.OnBannerAdImpression.Subscribe(this, handler);
    m.OnRewardedAdImpression.Subscribe(this, handler);
    m.OnCrosspromoAdImpression.Subscribe(this, handler);
    m.OnMrecAdImpression.Subscribe(this, handler);
    BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool ok) { UpdateRemoteConfValues(ok); });
}

void BLFacebook::ClearInitialization() {
    // The impression handlers stay: unreported revenue keeps being counted.
    if (BLMMPManager::HasInstance()) BLMMPManager::Instance()->Callbacks().Initialization.Unsubscribe(_initializeHook);
    _initializeHook = 0;
}

// The flag is ignored: the four values are read again whether or not the remote config succeeded.
void BLFacebook::UpdateRemoteConfValues(bool) {
    _revenueEventFrequency = BLRemoteConfig::GetIntValue(RC_REV_EVENT_FREQ);
    _revenueAmountMultiplier = BLRemoteConfig::GetDoubleValue(RC_REV_AMOUNT_MULT);
    _revenueAmountIncrementer = BLRemoteConfig::GetDoubleValue(RC_REV_AMOUNT_INCR);
    _revMinValue = BLRemoteConfig::GetDoubleValue(RC_REV_MIN_VALUE);
}

void BLFacebook::InitializeModule() {
    // Seeds the key so that a first run parses "0" instead of reporting a damaged value.
    if (!vb::StoredSettings::HasKey(PP_StoredRev)) vb::StoredSettings::SetString(PP_StoredRev, "0");
    const std::string stored = vb::StoredSettings::GetString(PP_StoredRev);
    double value = 0.0;
    // A damaged value must not stop every later start: it is logged and counts as nothing.
    if (!InvariantNumber::TryParse(stored, value) || !std::isfinite(value) || value < 0.0) {
        LogError("Stored revenue \"" + stored + "\" is not a number: counted as 0");
        value = 0.0;
        vb::StoredSettings::SetString(PP_StoredRev, "0");
    }
    _aggregatedRevenue = value;
    Log("Revenue Stored at init: " + Number(_aggregatedRevenue));
    vb::hosted::AppEventsSdk& sdk = vb::hosted::AppEventsSdk::Instance();
    if (!sdk.IsInitialized()) {
        // The answer can come after this method returns, so the lambda tests the reference before
        // it touches the module.
        vb::Ref<BLFacebook> self(this);
        sdk.Init([self] {
            if (self) self->InitCallback();
        });
    } else {
        InitCallback();
    }
}

void BLFacebook::InitCallback() {
    vb::hosted::AppEventsSdk& sdk = vb::hosted::AppEventsSdk::Instance();
    sdk.ActivateApp();
    // Completes with the SDK's actual state, so an SDK that did not come up is passed on as a
    // failed start.
    InitializationComplete(sdk.IsInitialized());
}

void BLFacebook::ImpressionEvent(const std::string& adUnitId, const BLAdInfo& adInfo) {
    double revenue = adInfo.Revenue;
    if (!std::isfinite(revenue) || revenue < 0.0) {
        LogError("Impression revenue " + Number(revenue) + " is not a revenue: counted as 0");
        revenue = 0.0;
    }
    // An impression whose revenue was counted as 0 still moves the frequency counter.
    _impressionCounter += 1;
    _aggregatedRevenue += revenue;
    Log("Impression revenue : " + Number(revenue));
    // Sums of cents drift below a whole chunk (0.03 - 0.01 - 0.01 < 0.01): a billionth of a dollar
    // of slack keeps a chunk from being held back for good.
    if (_aggregatedRevenue + kRevenueSlack >= _revMinValue && _impressionCounter >= _revenueEventFrequency) {
        // With a chunk of 0.01 and a frequency of 1, impressions of 0.004 reach 0.004, 0.008 and
        // 0.012: the third sends a purchase and leaves 0.002.
        SendAggregatedRevenueEvent(adUnitId, adInfo);
        _impressionCounter = 0;
        // At most one chunk leaves per impression. A balance of 0.035 sends 0.01 and keeps 0.025
        // for the following impressions.
        _aggregatedRevenue -= _revMinValue;
        // The slack can let a balance just under the chunk through, and the subtraction then falls
        // below zero. A negative stored value would be rejected as damaged at the next start.
        _aggregatedRevenue = std::max(0.0, _aggregatedRevenue);
    } else {
        Log("Revenue not sent, stored in cache: " + Number(_aggregatedRevenue));
    }
    vb::StoredSettings::SetString(PP_StoredRev, Number(_aggregatedRevenue));
    vb::StoredSettings::Save();
    Log("PlayerPref value: " + vb::StoredSettings::GetString(PP_StoredRev));
    LogStatus(adInfo);
}

void BLFacebook::SendAggregatedRevenueEvent(const std::string& adUnitId, const BLAdInfo& adInfo) {
    // The amount comes from the chunk size, not from the balance. A chunk of 0.01 with multiplier
    // 2 and incrementer 500 reports 0.02 + 0.005 = 0.025, while the caller still subtracts 0.01.
    const double amount = _revenueAmountMultiplier * _revMinValue + _revenueAmountIncrementer / 100000.0;
    const bool neutral = IsNeutral(_revenueEventFrequency, _revenueAmountMultiplier, _revenueAmountIncrementer);
    // Network, unit and placement are those of the impression that completed the chunk. Once the
    // values are not neutral, they are replaced by "aggregated".
    vb::hosted::AppEventsSdk::Instance().LogPurchase(
        amount, "USD",
        {{"adRevenueNetwork", neutral ? adInfo.NetworkName : "aggregated"},
         {"adRevenueUnit", neutral ? adUnitId : "aggregated"},
         {"adRevenuePlacement", neutral ? adInfo.Placement() : "aggregated"}});
    Log("Revenue sent: " + Number(amount));
}

void BLFacebook::LogStatus(const BLAdInfo& adInfo) {
    Log("\n- impression counter " + std::to_string(_impressionCounter) + "\n - frequency : " +
        std::to_string(_revenueEventFrequency) + "\n - multiplier : " + Number(_revenueAmountMultiplier) +
        "\n - incrementer : " + Number(_revenueAmountIncrementer) + "\n - aggregate revenue : " +
        Number(_aggregatedRevenue) + "\n - ad revenue : " + Number(adInfo.Revenue) + "\n- rev minimum " +
        Number(_revMinValue));
}

}  // namespace Brightloop
