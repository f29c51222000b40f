#include "kit/monetisation/BLAnalytics.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"

namespace Brightloop {

namespace {
std::vector<BLAnalytics::DesignEvent>& Events() {
    static std::vector<BLAnalytics::DesignEvent> events;
    return events;
}
}  // namespace

void BLAnalytics::NewDesignEvent(const std::string& name, double value, const Fields& fields) {
    Events().push_back({name, value, fields});
    vb::Log::Info("[BL Analytics] design event \"" + name + "\"");
}

const std::vector<BLAnalytics::DesignEvent>& BLAnalytics::Recorded() { return Events(); }

int BLAnalytics::Count(const std::string& name) {
    return static_cast<int>(
        std::count_if(Events().begin(), Events().end(), [&](const DesignEvent& e) { return e.name == name; }));
}

void BLAnalytics::ClearRecorded() { Events().clear(); }

}  // namespace Brightloop
