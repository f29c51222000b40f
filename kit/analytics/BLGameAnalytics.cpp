/*
 * Feeds the kit's progression, design and advertisement events to the game-analytics service. Init
 * hands the service its keys, build version, health options, consent and device class, and only
 * then initializes it, so new settings belong above that call. The event overrides clean their
 * names first and then call the service directly. ClearInitialization takes the platform entry out
 * again.
 */
#include "kit/analytics/BLGameAnalytics.h"

#include <optional>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/GameAnalyticsService.h"
#include "kit/core/tools/DeviceInfo.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLGameAnalytics);

namespace {
using vb::hosted::GameAnalyticsService;

// Takes its own copy; each character found in the set becomes one underscore, and runs are not
// merged: "a - b" gives "a___b" for the set "- ".
std::string Replace(std::string s, const std::string& chars) {
    for (char& c : s)
        if (chars.find(c) != std::string::npos) c = '_';
    return s;
}

// Empty for an action the service has no value for; AdEvent then sends a design event instead.
std::optional<vb::hosted::GAAdAction> ServiceAction(BLAnalytics::AdAction a) {
    using A = BLAnalytics::AdAction;
    using G = vb::hosted::GAAdAction;
    switch (a) {
        case A::Clicked: return G::Clicked;
        case A::FailedShow: return G::FailedShow;
        case A::Loaded: return G::Loaded;
        case A::Request: return G::Request;
        case A::RewardReceived: return G::RewardReceived;
        case A::Show: return G::Show;
        default: return std::nullopt;
    }
}

std::optional<vb::hosted::GAAdType> ServiceType(BLAnalytics::AdType t) {
    using T = BLAnalytics::AdType;
    using G = vb::hosted::GAAdType;
    switch (t) {
        case T::Banner: return G::Banner;
        case T::Interstitial: return G::Interstitial;
        case T::OfferWall: return G::OfferWall;
        case T::Playable: return G::Playable;
        case T::RewardedVideo: return G::RewardedVideo;
        case T::Video: return G::Video;
        default: return std::nullopt;
    }
}

// The return after the switch serves values outside the three named ones, which are reported as a
// start.
vb::hosted::GAProgressionStatus ServiceStatus(LevelStatus s) {
    switch (s) {
        case LevelStatus::Start: return vb::hosted::GAProgressionStatus::Start;
        case LevelStatus::Complete: return vb::hosted::GAProgressionStatus::Complete;
        case LevelStatus::Fail: return vb::hosted::GAProgressionStatus::Fail;
    }
    return vb::hosted::GAProgressionStatus::Start;
}
}  // namespace

// Only blanks are replaced, so a hyphen or a colon in an event name stays: "Ad Show:Main-Menu"
// gives "Ad_Show:Main-Menu".
std::string BLGameAnalytics::ValidEventName(const std::string& name) { return name.empty() ? "ND" : Replace(name, " "); }

std::string BLGameAnalytics::ValidParameter(const std::string& value) {
    return value.empty() ? "ND" : Replace(value, "- ");
}

// Both limits are exclusive: 4000 MB with 8 processors is low end, as is 8192 MB with 4, while
// 4096 MB with 6 is high end.
std::string BLGameAnalytics::DeviceClass(int systemMemoryMb, int processorCount) {
    return systemMemoryMb > 4000 && processorCount > 4 ? HIGH_END : LOW_END;
}

void BLGameAnalytics::InitializeCallbacks() {
    BLAnalyticsAbstract::InitializeCallbacks();
    // Registered before Init reads the key, so health reporting is on unless the remote
    // configuration says otherwise.
    BLRemoteConfig::AddDefaultValue(RC_HEALTH_EVENTS, BLRemoteValue(int32_t{1}));
}

void BLGameAnalytics::Init() {
    if (isInit) {
        LogWarning("GameAnalytics is already initialized");
        return;
    }
    isInit = true;
    if (!vb::GameObject::FindObjectOfType<vb::hosted::GameAnalyticsServiceObject>(true))
        throw std::runtime_error("the GameAnalytics object was not created in the scene");
    GameAnalyticsService& service = GameAnalyticsService::Instance();
    BLGameAnalyticsSettings* s = Settings();
    const std::string gameKey = s->AndroidGameKey(), secretKey = s->AndroidSecretKey();

    auto& platforms = service.Settings().platforms;
    // An entry for the platform is reused if there is one, else a blank one is appended; the index
    // is used because appending can move the elements.
    int index = service.Settings().PlatformIndex(PLATFORM);
    if (index < 0) {
        platforms.push_back({PLATFORM, "", "", ""});
        index = static_cast<int>(platforms.size()) - 1;
    }
    platforms[index].gameKey = gameKey;
    platforms[index].secretKey = secretKey;
    platforms[index].build = vb::Application::version();

    // The options are only switched on here; with a false value the service keeps whatever its
    // settings already hold.
    if (BLRemoteConfig::GetBooleanValue(RC_HEALTH_EVENTS)) {
        auto& ss = service.Settings();
        ss.submitErrors = ss.nativeErrorReporting = ss.submitStartupEvent = ss.fpsHistogram = ss.memoryHistogram =
            ss.healthEvents = ss.hardwareTracking = ss.memoryTracking = true;
    }
    service.SubscribeMediationImpressions();
    service.SetEnabledEventSubmission(BLUserConsent::GdprStatus().AnalyticsAccepted);
    DeviceInfo device;
    service.SetCustomDimension01(DeviceClass(device.SystemMemorySize, device.ProcessorCount));
    Log("[DeviceInfo] SystemMemorySize = " + std::to_string(device.SystemMemorySize) +
        " | ProcessorCount = " + std::to_string(device.ProcessorCount));
    service.Initialize();
    // The service is initialized even without keys; a missing one is then logged and ends this
    // module's initialization as failed.
    const bool keys = !gameKey.empty() && !secretKey.empty();
    if (!keys) LogError("Some Key is missing in BL GameAnalytics Settings");
    InitializationComplete(keys);
}

void BLGameAnalytics::Progression(LevelStatus status, std::vector<std::string> parts, int score) {
    for (std::string& p : parts) p = ValidEventName(p);
    // NO_SCORE becomes an empty optional, so the marker is not sent as if it were a score.
    std::optional<int> s;
    if (score != BLAnalytics::NO_SCORE) s = score;
    GameAnalyticsService::Instance().NewProgressionEvent(ServiceStatus(status), parts, s);
}

void BLGameAnalytics::ProgressionEvent(LevelStatus status, const std::string& prog01, int score) {
    Progression(status, {prog01}, score);
}
void BLGameAnalytics::ProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                       int score) {
    Progression(status, {prog01, prog02}, score);
}
void BLGameAnalytics::ProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                       const std::string& prog03, int score) {
    Progression(status, {prog01, prog02, prog03}, score);
}

void BLGameAnalytics::DesignEventSimple(const std::string& eventId, float eventValue) {
    GameAnalyticsService::Instance().NewDesignEvent(ValidEventName(eventId), std::optional<float>(eventValue));
}

void BLGameAnalytics::DesignEventDictio(const std::string& eventId, const Fields& customFields) {
    Fields fields;
    fields.reserve(customFields.size());
    // Order and repeated keys are kept; an empty key or value becomes "ND".
    for (const auto& [k, v] : customFields) fields.emplace_back(ValidParameter(k), ValidParameter(v));
    GameAnalyticsService::Instance().NewDesignEvent(ValidEventName(eventId), fields);
}

void BLGameAnalytics::AdEvent(AdAction adAction, AdType adType, const std::string& adSdkName,
                              const std::string& adPlacement) {
    auto action = ServiceAction(adAction);
    auto type = ServiceType(adType);
    if (action && type) {
        GameAnalyticsService::Instance().NewAdEvent(*action, *type, ValidEventName(adSdkName), ValidEventName(adPlacement));
        return;
    }
    // The SDK name is not part of the built id, so it travels as a field, cleaned by the stricter
    // parameter rule.
    std::string id = BLAnalytics::CreateEventId(
        {"Ad" + vb::EnumToString(adAction), vb::EnumToString(adType), adPlacement});
    DesignEventDictio(id, {{"sdkNetwork", adSdkName}});
}

void BLGameAnalytics::ClearInitialization() {
    BLAnalyticsAbstract::ClearInitialization();
    auto& platforms = GameAnalyticsService::Instance().Settings().platforms;
    int index = GameAnalyticsService::Instance().Settings().PlatformIndex(PLATFORM);
    // Removed so the keys do not stay in the service's settings; a negative index means no entry
    // was there.
    if (index >= 0) platforms.erase(platforms.begin() + index);
}

}  // namespace Brightloop
