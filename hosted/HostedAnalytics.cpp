/*
 * Keeps events and user properties in memory and hands out the service in use. Logging appends to
 * a bounded queue, which Count then searches, while a test service can take the instance slot and
 * throw for chosen events before they are stored.
 */
#include "hosted/HostedAnalytics.h"

#include <algorithm>
#include <stdexcept>

namespace vb::hosted {
namespace {
HostedAnalytics*& Current() {
    static HostedAnalytics* current = nullptr;
    return current;
}
}  // namespace

HostedAnalytics::~HostedAnalytics() {
    // Only the installed service empties the slot, so destroying another one does not unseat it.
    if (Current() == this) Current() = nullptr;
}

HostedAnalytics& HostedAnalytics::Instance() {
    static HostedAnalytics shipped;
    return Current() ? *Current() : shipped;
}

void HostedAnalytics::SetInstance(HostedAnalytics* analytics) { Current() = analytics; }

void HostedAnalytics::LogEvent(const std::string& name, const HostedParameters& parameters) {
    // The oldest event makes room: the 1001st drops the first, which Count then no longer sees.
    if (_events.size() >= kKeptEvents) _events.pop_front();
    _events.push_back({name, parameters, _collection});
}

void HostedAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    for (auto& p : _userProperties)
        if (p.first == name) {
            p.second = value;
            return;
        }
    _userProperties.emplace_back(name, value);
}

const std::string* HostedAnalytics::UserProperty(const std::string& name) const {
    for (const auto& p : _userProperties)
        if (p.first == name) return &p.second;
    return nullptr;
}

int HostedAnalytics::Count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(_events.begin(), _events.end(), [&](const HostedEvent& e) { return e.name == name; }));
}

void FakeHostedAnalytics::LogEvent(const std::string& name, const HostedParameters& parameters) {
    // The match is by substring, so refusing "ad" also refuses "load", and an empty text refuses
    // every event.
    for (const std::string& r : _refused)
        if (name.find(r) != std::string::npos) throw std::runtime_error("event refused: " + name);
    HostedAnalytics::LogEvent(name, parameters);
}

}  // namespace vb::hosted
