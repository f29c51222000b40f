#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/attribution/BLAttributionInfo.h"

namespace Brightloop {

// A recording stand-in for the attribution service's SDK: events are kept (not sent anywhere) and
// the current attribution is whatever was last reported.
class AttributionService {
public:
    struct TrackedEvent {
        std::string token;
        std::vector<std::pair<std::string, std::string>> callbackParameters;
    };

    static void TrackEvent(const std::string& token, const std::vector<std::pair<std::string, std::string>>& callbackParameters);
    // Answers the current attribution (nothing before one was reported).
    static void GetAttribution(const std::function<void(const std::optional<BLAttributionInfo>&)>& answer);
    static void SetAttribution(const BLAttributionInfo& info);

    static const std::vector<TrackedEvent>& Tracked();
    // Forgets the events and the attribution.
    static void Reset();
};

}  // namespace Brightloop
