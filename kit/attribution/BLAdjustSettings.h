#pragma once
#include <string>
#include <vector>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

struct BLRetentionEventTrigger {
    int DayNumber = 0;
    std::string AdjustToken;
    void Serialize(vb::FieldIO& io) {
        io("DayNumber", DayNumber);
        io("AdjustToken", AdjustToken);
    }
};

struct BLAdImpressionEventTrigger {
    int Impressions = 0;
    std::string AdjustToken;
    void Serialize(vb::FieldIO& io) {
        io("Impressions", Impressions);
        io("AdjustToken", AdjustToken);
    }
};

// The attribution module's settings. The shipped asset holds a placeholder app token (not a secret);
// a build sets its real one in the environment (VELBROOK_ATTRIBUTION_APP_TOKEN), which wins. The token
// is never logged.
class BLAdjustSettings : public BLModuleSettingsAbstract<BLAdjustSettings> {
public:
    static constexpr const char* NAME = "BLAdjustSettings";
    static constexpr const char* PATH = "Brightloop/BLAdjustSettings";

    std::string AppToken;
    int logLevel = 3;
    bool sendInBackground = true;
    std::string AdjustEventInterID, AdjustEventRewardedID;
    std::vector<BLRetentionEventTrigger> RetentionEventTriggers;
    std::vector<BLAdImpressionEventTrigger> RvEventTriggers, InterstitialEventTriggers;

    // The app token to use, trimmed, the environment's first.
    std::string Token() const;

    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        io("AppToken", AppToken);
        io("logLevel", logLevel);
        io("sendInBackground", sendInBackground);
        io("AdjustEventInterID", AdjustEventInterID);
        io("AdjustEventRewardedID", AdjustEventRewardedID);
        io("RetentionEventTriggers", RetentionEventTriggers);
        io("RvEventTriggers", RvEventTriggers);
        io("InterstitialEventTriggers", InterstitialEventTriggers);
    }
};

}  // namespace Brightloop
