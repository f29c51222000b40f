#pragma once
#include <deque>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vb::hosted {

// A hosted analytics parameter: text or a number.
using HostedParameter = std::variant<std::string, double>;
using HostedParameters = std::vector<std::pair<std::string, HostedParameter>>;

// One logged event; `collected` says whether analytics collection was on when it was logged.
struct HostedEvent {
    std::string name;
    HostedParameters parameters;
    bool collected = false;
};

// The hosted analytics service. Shipped offline: nothing leaves the machine, the last events are kept
// in memory. Collection starts on, as the service's does, until told otherwise.
class HostedAnalytics {
public:
    HostedAnalytics() = default;
    virtual ~HostedAnalytics();
    HostedAnalytics(const HostedAnalytics&) = delete;
    HostedAnalytics& operator=(const HostedAnalytics&) = delete;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) { _collection = enabled; }
    bool CollectionEnabled() const { return _collection; }
    virtual void LogEvent(const std::string& name, const HostedParameters& parameters);
    virtual void SetUserProperty(const std::string& name, const std::string& value);
    // The user property's value; nothing when it was never set.
    const std::string* UserProperty(const std::string& name) const;

    const std::deque<HostedEvent>& Events() const { return _events; }
    int Count(const std::string& name) const;
    void ClearEvents() { _events.clear(); }
    void ClearUserProperties() { _userProperties.clear(); }

    // The service the game talks to: the shipped one unless another was set.
    static HostedAnalytics& Instance();
    // Nothing: back to the shipped service.
    static void SetInstance(HostedAnalytics* analytics);

    static constexpr size_t kKeptEvents = 1000;

private:
    bool _collection = true;
    std::deque<HostedEvent> _events;
    std::vector<std::pair<std::string, std::string>> _userProperties;
};

// A service for tests, installed while it lives: keeps every event and throws for the events whose
// name holds a text it was told to refuse (a service refusing an event).
class FakeHostedAnalytics : public HostedAnalytics {
public:
    FakeHostedAnalytics() { SetInstance(this); }
    void Refuse(const std::string& nameHolding) { _refused.push_back(nameHolding); }
    void ClearRefusals() { _refused.clear(); }
    void LogEvent(const std::string& name, const HostedParameters& parameters) override;

private:
    std::vector<std::string> _refused;
};

}  // namespace vb::hosted
