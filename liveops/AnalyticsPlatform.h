#pragma once
#include <string>

#include "liveops/AnalyticsValue.h"

namespace Pellow {

class AnalyticsConfig;

// One analytics back end behind the dispatcher.
class AnalyticsPlatform {
public:
    virtual ~AnalyticsPlatform() = default;
    virtual void Init(AnalyticsConfig* analyticsConfig) { _analyticsConfig = analyticsConfig; }
    virtual void SetNickname(const std::string& userID) = 0;
    // `properties` is null for an event sent without any (the start-up's "Load Start").
    virtual void TrackEvent(const std::string& eventName, const AnalyticsProperties* properties) = 0;
    virtual void SetSuperProperties(const AnalyticsProperties& properties) = 0;

protected:
    AnalyticsConfig* _analyticsConfig = nullptr;
};

}  // namespace Pellow
