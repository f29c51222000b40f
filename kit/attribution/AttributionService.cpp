/*
 * Keeps the tracked events and the current attribution in one process-wide state, which Reset
 * replaces with an empty one.
 */
#include "kit/attribution/AttributionService.h"

#include "engine/core/Log.h"

namespace Brightloop {

namespace {
struct State {
    std::vector<AttributionService::TrackedEvent> tracked;
    std::optional<BLAttributionInfo> current;
};
// Built on first use, so it does not depend on the start-up order of other static objects.
State& S() {
    static State s;
    return s;
}
}  // namespace

void AttributionService::TrackEvent(const std::string& token,
                                    const std::vector<std::pair<std::string, std::string>>& callbackParameters) {
    S().tracked.push_back({token, callbackParameters});
    vb::Log::Info("[Attribution] event tracked (" + std::to_string(callbackParameters.size()) + " callback parameters)");
}

void AttributionService::GetAttribution(const std::function<void(const std::optional<BLAttributionInfo>&)>& answer) {
    // Answers before returning; an empty callback is skipped.
    if (answer) answer(S().current);
}

void AttributionService::SetAttribution(const BLAttributionInfo& info) { S().current = info; }

// Returns the live list, so later events appear in it and Reset empties it.
const std::vector<AttributionService::TrackedEvent>& AttributionService::Tracked() { return S().tracked; }

void AttributionService::Reset() { S() = State{}; }

}  // namespace Brightloop
