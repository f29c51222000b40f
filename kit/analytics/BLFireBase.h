#pragma once
#include <string>

#include "hosted/HostedAnalytics.h"
#include "hosted/HostedDependencies.h"
#include "engine/core/Ref.h"
#include "kit/analytics/BLAnalyticsAbstract.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/analytics/BLFirebaseSettings.h"
#include "kit/core/BLAdInfo.h"

namespace Brightloop {

// The hosted analytics back end. It takes no progression, design or advertisement event from the
// manager: it records every advertisement impression as "ad_impression", once the hosted services'
// dependency check has said "available" (impressions before that are held back).
class BLFireBase : public BLAnalyticsAbstract<BLFireBase, BLAnalyticsCallbacks, BLFirebaseSettings> {
public:
    // Null gives ""; ":", "-" and blanks become "_".
    static std::string ValidEventName(const std::string& name);
    // The six parameters of an impression event, in the service's order.
    static vb::hosted::HostedParameters ImpressionParameters(const std::string& format, const std::string& adUnitId,
                                                             const BLAdInfo& adInfo);

    void SendAdImpressionEvent(const std::string& format, const std::string& adUnitId, const BLAdInfo& adInfo);
    void DependencyCheckCompleted(vb::hosted::DependencyStatus status);

    std::string EventName() const override { return "Firebase"; }
    std::string RemoteConfigKey() const override { return "BLFirebase"; }

protected:
    void InitializeCallbacks() override;
    void ClearInitialization() override;
    void Init() override;
    void ProgressionEvent(LevelStatus, const std::string&, int) override {}
    void ProgressionEvent(LevelStatus, const std::string&, const std::string&, int) override {}
    void ProgressionEvent(LevelStatus, const std::string&, const std::string&, const std::string&, int) override {}
    void DesignEventSimple(const std::string&, float) override {}
    void DesignEventDictio(const std::string&, const Fields&) override {}
    void AdEvent(AdAction, AdType, const std::string&, const std::string&) override {}

private:
    int _interImpressionCallback = 0, _bannerImpressionCallback = 0, _rewardedImpressionCallback = 0,
        _crosspromoImpressionCallback = 0, _mrecImpressionCallback = 0;
    int _dependencySubscription = 0;
    // Held so that clearing at shutdown does not ask for a checker that is already gone.
    vb::Ref<BLFirebaseDependencyChecker> _checker;
    bool _waitingForDependencies = false;
};

}  // namespace Brightloop
