#pragma once
#include "engine/core/Component.h"
#include "liveops/AnalyticsPlatform.h"

namespace Pellow {

// Sends the attribution service one event per configured row whose game event name matches the
// event exactly; the properties are not sent.
class AnalyticsPlatformAdjust : public vb::Component, public AnalyticsPlatform {
public:
    void SetNickname(const std::string&) override {}
    void TrackEvent(const std::string& eventName, const AnalyticsProperties* properties) override;
    void SetSuperProperties(const AnalyticsProperties&) override {}
};

}  // namespace Pellow
