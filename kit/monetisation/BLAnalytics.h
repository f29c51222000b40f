#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace Brightloop {

// The kit's analytics facade as the kit needs it. Until the analytics modules exist the design and
// advertisement events are recorded (and logged) here, so that the kit's reports can be seen and tested.
class BLAnalytics {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct DesignEvent {
        std::string name;
        double value = 0.0;
        Fields fields;
        // Sent straight to the hosted analytics back end rather than through this facade.
        bool hosted = false;
    };
    enum class AdAction { Loaded, Show, Dismissed, Clicked, Impression, FailedShow, RewardReceived };
    // The analytics advertisement types (not the kit's formats).
    enum class AdType { Banner = 1, Interstitial = 2, RewardedVideo = 5, AppOpen = 8, MREC = 9 };
    struct AdEvent {
        AdAction action;
        AdType type;
        std::string network, placement;
    };

    static void NewDesignEvent(const std::string& name, double value = 0.0, const Fields& fields = {});
    // A design event for the hosted analytics back end alone.
    static void NewHostedDesignEvent(const std::string& name, const Fields& fields);
    // Runs before each hosted design event is recorded; what it throws reaches the sender (the back
    // end refusing an event). Nothing: none.
    static void SetHostedSendCheck(std::function<void(const std::string& name)> check);
    static void NewAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement);
    static const std::vector<DesignEvent>& Recorded();
    static const std::vector<AdEvent>& RecordedAdEvents();
    static int Count(const std::string& name);
    // Ad events of that action and type so far.
    static int CountAdEvents(AdAction action, AdType type);
    static void ClearRecorded();
};

VB_ENUM_NAMES(BLAnalytics::AdAction, {BLAnalytics::AdAction::Loaded, "Loaded"}, {BLAnalytics::AdAction::Show, "Show"},
              {BLAnalytics::AdAction::Dismissed, "Dismissed"}, {BLAnalytics::AdAction::Clicked, "Clicked"},
              {BLAnalytics::AdAction::Impression, "Impression"}, {BLAnalytics::AdAction::FailedShow, "FailedShow"},
              {BLAnalytics::AdAction::RewardReceived, "RewardReceived"})
VB_ENUM_NAMES(BLAnalytics::AdType, {BLAnalytics::AdType::Banner, "Banner"},
              {BLAnalytics::AdType::Interstitial, "Interstitial"},
              {BLAnalytics::AdType::RewardedVideo, "RewardedVideo"}, {BLAnalytics::AdType::AppOpen, "AppOpen"},
              {BLAnalytics::AdType::MREC, "MREC"})

}  // namespace Brightloop
