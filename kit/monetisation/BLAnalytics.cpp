#include "kit/monetisation/BLAnalytics.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Brightloop {

namespace {
std::vector<BLAnalytics::DesignEvent>& Events() {
    static std::vector<BLAnalytics::DesignEvent> events;
    return events;
}
std::vector<BLAnalytics::AdEvent>& AdEvents() {
    static std::vector<BLAnalytics::AdEvent> events;
    return events;
}
}  // namespace

void BLAnalytics::NewDesignEvent(const std::string& name, double value, const Fields& fields) {
    Events().push_back({name, value, fields, false});
    vb::Log::Info("[BL Analytics] design event \"" + name + "\"");
}

std::function<void(const std::string&)>& HostedCheck() {
    static std::function<void(const std::string&)> check;
    return check;
}

void BLAnalytics::SetHostedSendCheck(std::function<void(const std::string&)> check) { HostedCheck() = std::move(check); }

void BLAnalytics::NewHostedDesignEvent(const std::string& name, const Fields& fields) {
    if (HostedCheck()) HostedCheck()(name);
    Events().push_back({name, 0.0, fields, true});
    vb::Log::Info("[BL Analytics] hosted design event \"" + name + "\"");
}

void BLAnalytics::NewAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) {
    AdEvents().push_back({action, type, network, placement});
}

const std::vector<BLAnalytics::DesignEvent>& BLAnalytics::Recorded() { return Events(); }
const std::vector<BLAnalytics::AdEvent>& BLAnalytics::RecordedAdEvents() { return AdEvents(); }

int BLAnalytics::Count(const std::string& name) {
    return static_cast<int>(
        std::count_if(Events().begin(), Events().end(), [&](const DesignEvent& e) { return e.name == name; }));
}

int BLAnalytics::CountAdEvents(AdAction action, AdType type) {
    return static_cast<int>(std::count_if(AdEvents().begin(), AdEvents().end(),
                                          [&](const AdEvent& e) { return e.action == action && e.type == type; }));
}

void BLAnalytics::ClearRecorded() {
    Events().clear();
    AdEvents().clear();
}

}  // namespace Brightloop
