/*
 * Forwards static calls to the analytics manager, looking the manager up at each call and passing
 * the arguments on unchanged. Progression events go to one overloaded send method, design events
 * to a different one with or without custom fields. Hosted design events skip the manager and go
 * straight to the hosted service.
 */
#include "kit/monetisation/BLAnalytics.h"

#include "hosted/HostedAnalytics.h"
#include "kit/analytics/BLAnalyticsManager.h"

namespace Brightloop {

namespace {
BLAnalyticsManager* M() { return BLAnalyticsManager::Instance(); }
}  // namespace

BLAnalyticsCallbacks& BLAnalytics::Callbacks() { return M()->Callbacks(); }

void BLAnalytics::NewProgressionEvent(LevelStatus status, const std::string& prog01, int score) {
    M()->SendProgressionEvent(status, prog01, score);
}
void BLAnalytics::NewProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                      int score) {
    M()->SendProgressionEvent(status, prog01, prog02, score);
}
void BLAnalytics::NewProgressionEvent(LevelStatus status, const std::string& prog01, const std::string& prog02,
                                      const std::string& prog03, int score) {
    M()->SendProgressionEvent(status, prog01, prog02, prog03, score);
}
void BLAnalytics::NewDesignEvent(const std::string& eventId, float eventValue) {
    M()->SendDesignEventSimple(eventId, eventValue);
}
void BLAnalytics::NewDesignEvent(const std::string& eventId, const Fields& customFields, float eventValue) {
    M()->SendDesignEventDictio(eventId, customFields, eventValue);
}
void BLAnalytics::NewAdEvent(AdAction adAction, AdType adType, const std::string& adSdkName,
                             const std::string& adPlacement) {
    M()->SendAdEvent(adAction, adType, adSdkName, adPlacement);
}

// The separator precedes each part but the first: "level", "3", "win" give "level:3:win". An empty
// part keeps its colons, as in "a::b", and no parts give an empty id.
std::string BLAnalytics::CreateEventId(const std::vector<std::string>& parts) {
    std::string id;
    for (size_t i = 0; i < parts.size(); ++i) id += (i ? ":" : "") + parts[i];
    return id;
}

void BLAnalytics::NewHostedDesignEvent(const std::string& name, const Fields& fields) {
    vb::hosted::HostedParameters parameters;
    // Fields keep their order, and a repeated key is passed on as often as it occurs.
    for (const auto& [k, v] : fields) parameters.emplace_back(k, v);
    vb::hosted::HostedAnalytics::Instance().LogEvent(name, parameters);
}

}  // namespace Brightloop
