#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "foundation/time/TimeTracker.h"
#include "liveops/Analytics.h"
#include "liveops/AnalyticsConfig.h"
#include "liveops/AnalyticsPlatform.h"
#include "liveops/AnalyticsService.h"

namespace Pellow::test {

// Records what the game hands its analytics platforms: attached to the dispatcher that lives and to
// every one made while it lives. With `trackEveryone` the registry's configuration tracks every
// player meanwhile (as a fixture configuration would), so events pass the dispatcher's gate.
class RecordingAnalyticsPlatform : public AnalyticsPlatform {
public:
    struct Event {
        std::string name;
        bool hasProperties = false;
        AnalyticsProperties properties;
        // The super properties pushed last before the event.
        AnalyticsProperties superProperties;

        const AnalyticsValue* Find(const std::string& key) const { return FindAnalyticsProperty(properties, key); }
        // The property as text; "<absent>" when the event has none of that name.
        std::string Text(const std::string& key) const {
            const AnalyticsValue* v = Find(key);
            return v ? AnalyticsText(*v) : "<absent>";
        }
        std::string SuperText(const std::string& key) const {
            const AnalyticsValue* v = FindAnalyticsProperty(superProperties, key);
            return v ? AnalyticsText(*v) : "<absent>";
        }
    };

    explicit RecordingAnalyticsPlatform(bool trackEveryone = true) {
        if (auto* finder = ConfigFinder::Instance()) _config = finder->AnalyticsConfig();
        if (_config) {
            _trackedEveryone = _config->TrackEveryone();
            if (trackEveryone) _config->SetTrackEveryone(true);
        }
        Analytics::AddListeningPlatform(this);
    }
    ~RecordingAnalyticsPlatform() override {
        Analytics::RemoveListeningPlatform(this);
        if (_config) _config->SetTrackEveryone(_trackedEveryone);
    }
    RecordingAnalyticsPlatform(const RecordingAnalyticsPlatform&) = delete;
    RecordingAnalyticsPlatform& operator=(const RecordingAnalyticsPlatform&) = delete;

    void SetNickname(const std::string&) override {}
    void TrackEvent(const std::string& name, const AnalyticsProperties* properties) override {
        events.push_back({name, properties != nullptr, properties ? *properties : AnalyticsProperties{}, lastSuper});
    }
    void SetSuperProperties(const AnalyticsProperties& properties) override {
        lastSuper = properties;
        ++superPushes;
    }

    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.name == name; }));
    }
    // The last event of that name; null when none was sent.
    const Event* Last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Event& e : events) names.push_back(e.name);
        return names;
    }
    void Clear() {
        events.clear();
        superPushes = 0;
    }

    std::vector<Event> events;
    AnalyticsProperties lastSuper;
    int superPushes = 0;

    // A dispatcher, value store and analytics service on one object, for fixtures that build their
    // services by hand; nothing when a service already lives.
    static AnalyticsService* EnsureService() {
        if (AnalyticsService* service = ServiceLocator::Service<AnalyticsService>::Get()) return service;
        vb::GameObject* go = vb::GameObject::Create("Analytics");
        go->AddComponent<Analytics>();
        go->AddComponent<AnalyticsValueStore>();
        return go->AddComponent<AnalyticsService>();
    }

private:
    // Weak: the configuration goes with the engine's assets.
    vb::Ref<AnalyticsConfig> _config;
    bool _trackedEveryone = false;
};

}  // namespace Pellow::test
