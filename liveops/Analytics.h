#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "liveops/AnalyticsPlatform.h"

namespace Pellow {

class AnalyticsConfig;

// Hands the analytics service's events, super properties and nickname to every platform in order.
// Events pass only while the player is tracked (in an A/B cohort, or everyone is tracked); super
// properties always pass. The platforms are the components on the same object that are platforms, in
// their order there, then those added by AddPlatform. Registered as a service while it lives.
class Analytics : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    void TrackEvent(const std::string& eventName, const AnalyticsProperties* properties);
    void TrackEvent(const std::string& eventName, const AnalyticsProperties& properties) {
        TrackEvent(eventName, &properties);
    }
    void SetSuperProperties(const AnalyticsProperties& properties);
    void SetNickname(const std::string& nickname);

    // Attaches a platform after those of the object (initialised with the configuration at once).
    void AddPlatform(AnalyticsPlatform* platform);
    void RemovePlatform(AnalyticsPlatform* platform);
    const std::vector<AnalyticsPlatform*>& Platforms() const { return _platforms; }

    // The registry's configuration unless one was set.
    ::Pellow::AnalyticsConfig* AnalyticsConfig() const { return _analyticsConfig; }
    void SetAnalyticsConfig(::Pellow::AnalyticsConfig* config) { _analyticsConfig = config; }

    // Platforms every dispatcher made from now on attaches after its own (tests and tools that watch
    // what the game sends). Kept until removed.
    static void AddListeningPlatform(AnalyticsPlatform* platform);
    static void RemoveListeningPlatform(AnalyticsPlatform* platform);

private:
    ::Pellow::AnalyticsConfig* _analyticsConfig = nullptr;
    std::vector<AnalyticsPlatform*> _platforms;
    static inline std::vector<AnalyticsPlatform*> _listening;
};

}  // namespace Pellow
