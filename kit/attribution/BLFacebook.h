/*
 * Declares the purchase-reporting module and the state its steps share. ImpressionEvent updates
 * the counter and the balance, calls SendAggregatedRevenueEvent when a chunk is due, then stores
 * the balance and logs the status. UpdateRemoteConfValues replaces the tuning fields those steps
 * read.
 */
#pragma once
#include <string>

#include "kit/attribution/BLFacebookSettings.h"
#include "kit/attribution/BLMMPCallbacks.h"
#include "kit/core/BLAdInfo.h"
#include "kit/core/BLModuleAbstract.h"

namespace Brightloop {

// Reports impression revenue to the social network's app-events SDK as purchases, one chunk of
// "FBRevenueMinValue" at a time, keeping what is not reported yet in the stored settings.
class BLFacebook : public BLModuleAbstract<BLFacebook, BLMMPCallbacks, BLFacebookSettings> {
public:
    static constexpr const char* RC_REV_EVENT_FREQ = "FBRevenueEventFrequency";
    static constexpr const char* RC_REV_AMOUNT_MULT = "FBRevenueAmountMultiplier";
    static constexpr const char* RC_REV_AMOUNT_INCR = "FBRevenueAmountIncrementer";
    static constexpr const char* RC_REV_MIN_VALUE = "FBRevenueMinValue";
    static constexpr const char* PP_StoredRev = "FBStoredRevenue";

    void InitCallback();
    virtual void ImpressionEvent(const std::string& adUnitId, const BLAdInfo& adInfo);
    // Only logs the purchase: resetting the counter and reducing the balance is left to
    // ImpressionEvent.
    void SendAggregatedRevenueEvent(const std::string& adUnitId, const BLAdInfo& adInfo);
    void LogStatus(const BLAdInfo& adInfo);
    void UpdateRemoteConfValues(bool);
    double AggregatedRevenue() const { return _aggregatedRevenue; }

    BLModule* Parent() const override;
    std::string EventName() const override { return "Facebook"; }
    std::string RemoteConfigKey() const override { return "BLFacebook"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    // Impressions since the last purchase, kept in memory only, so each run starts again from 0.
    int _impressionCounter = 0;
    // Dollars not yet reported, mirrored as text under PP_StoredRev.
    double _aggregatedRevenue = 0.0;
    // The initial values equal the registered remote defaults, so impressions arriving before the
    // remote config are handled the same way.
    int _revenueEventFrequency = 1;
    double _revenueAmountMultiplier = 1.0;
    double _revenueAmountIncrementer = 0.0;
    double _revMinValue = 0.01;
    int _initializeHook = 0;
};

}  // namespace Brightloop
