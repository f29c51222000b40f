#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace Brightloop {

class BLAnalyticsCallbacks;

enum class LevelStatus { Start = 1, Complete = 2, Fail = 3 };

// The kit's analytics facade: progression, design and advertisement events from anywhere, handed to
// the analytics manager, which gives each to every analytics back end (each holds them back until it
// has started). Nothing is returned and nothing thrown to the caller.
class BLAnalytics {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    enum class AdAction {
        Clicked = 1,
        FailedShow = 2,
        Loaded = 3,
        Request = 4,
        RewardReceived = 5,
        Show = 6,
        Undefined = 7,
        Dismissed = 8,
        Impression = 9
    };
    // The analytics advertisement types (not the kit's formats).
    enum class AdType {
        Banner = 1,
        Interstitial = 2,
        OfferWall = 3,
        Playable = 4,
        RewardedVideo = 5,
        Video = 6,
        Undefined = 7,
        AppOpen = 8,
        MREC = 9
    };
    static constexpr int NO_SCORE = -1;

    static BLAnalyticsCallbacks& Callbacks();

    static void NewProgressionEvent(LevelStatus status, const std::string& prog01, int score = NO_SCORE);
    static void NewProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                    int score = NO_SCORE);
    static void NewProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                    const std::string& prog03, int score = NO_SCORE);
    static void NewDesignEvent(const std::string& eventId, float eventValue = 0.0f);
    static void NewDesignEvent(const std::string& eventId, const Fields& customFields, float eventValue = 0.0f);
    static void NewAdEvent(AdAction adAction, AdType adType, const std::string& adSdkName, const std::string& adPlacement);
    // The parts in order with ":" between neighbours.
    static std::string CreateEventId(const std::vector<std::string>& parts);

    // A design event for the hosted analytics service alone, logged there at once; what the service
    // throws reaches the sender.
    static void NewHostedDesignEvent(const std::string& name, const Fields& fields);
};

VB_ENUM_NAMES(LevelStatus, {LevelStatus::Start, "Start"}, {LevelStatus::Complete, "Complete"},
              {LevelStatus::Fail, "Fail"})
VB_ENUM_NAMES(BLAnalytics::AdAction, {BLAnalytics::AdAction::Clicked, "Clicked"},
              {BLAnalytics::AdAction::FailedShow, "FailedShow"}, {BLAnalytics::AdAction::Loaded, "Loaded"},
              {BLAnalytics::AdAction::Request, "Request"}, {BLAnalytics::AdAction::RewardReceived, "RewardReceived"},
              {BLAnalytics::AdAction::Show, "Show"}, {BLAnalytics::AdAction::Undefined, "Undefined"},
              {BLAnalytics::AdAction::Dismissed, "Dismissed"}, {BLAnalytics::AdAction::Impression, "Impression"})
VB_ENUM_NAMES(BLAnalytics::AdType, {BLAnalytics::AdType::Banner, "Banner"},
              {BLAnalytics::AdType::Interstitial, "Interstitial"}, {BLAnalytics::AdType::OfferWall, "OfferWall"},
              {BLAnalytics::AdType::Playable, "Playable"}, {BLAnalytics::AdType::RewardedVideo, "RewardedVideo"},
              {BLAnalytics::AdType::Video, "Video"}, {BLAnalytics::AdType::Undefined, "Undefined"},
              {BLAnalytics::AdType::AppOpen, "AppOpen"}, {BLAnalytics::AdType::MREC, "MREC"})

}  // namespace Brightloop
