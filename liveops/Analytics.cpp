/*
 * Fans events, super properties and the nickname out to a list of platforms. Awake builds the list
 * from the object's components and then from the static listening list, and initialises each one
 * if a configuration is found. The lists hold raw pointers and own nothing, so an added platform
 * must be removed before it is destroyed. Sends walk a copy of the list, so a platform may cause
 * changes to it meanwhile.
 */
#include "liveops/Analytics.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "liveops/AnalyticsService.h"

namespace Pellow {

VB_COMPONENT(Analytics);

using ServiceLocator::Service;

void Analytics::Awake() {
    Service<Analytics>::Register(this);
    // A configuration set before Awake is kept; the registry is asked only when there is none.
    if (!_analyticsConfig)
        if (auto* finder = ConfigFinder::Instance()) _analyticsConfig = finder->AnalyticsConfig();
    for (auto& component : gameObject()->components())
        if (auto* platform = dynamic_cast<AnalyticsPlatform*>(component.get())) _platforms.push_back(platform);
    for (AnalyticsPlatform* platform : _listening) _platforms.push_back(platform);
    // Without a configuration the platforms stay in the list uninitialised, and sends still reach
    // them, so a platform must cope with a null configuration.
    if (!_analyticsConfig) {
        vb::Log::Error("Cant find Analytics Config, analytics not initiating.");
        return;
    }
    for (AnalyticsPlatform* platform : _platforms) platform->Init(_analyticsConfig);
}

void Analytics::OnDestroy() { Service<Analytics>::Unregister(this, true); }

void Analytics::AddPlatform(AnalyticsPlatform* platform) {
    // Null and already attached platforms are ignored, so adding one twice neither doubles its
    // events nor initialises it again.
    if (!platform || std::find(_platforms.begin(), _platforms.end(), platform) != _platforms.end()) return;
    _platforms.push_back(platform);
    if (_analyticsConfig) platform->Init(_analyticsConfig);
}

void Analytics::RemovePlatform(AnalyticsPlatform* platform) {
    _platforms.erase(std::remove(_platforms.begin(), _platforms.end(), platform), _platforms.end());
}

void Analytics::AddListeningPlatform(AnalyticsPlatform* platform) {
    if (std::find(_listening.begin(), _listening.end(), platform) == _listening.end()) _listening.push_back(platform);
    // The dispatcher registered now gets the platform as well, not only those made later.
    if (Analytics* current = Service<Analytics>::Get()) current->AddPlatform(platform);
}

void Analytics::RemoveListeningPlatform(AnalyticsPlatform* platform) {
    _listening.erase(std::remove(_listening.begin(), _listening.end(), platform), _listening.end());
    // Taken from the live dispatcher too, which would otherwise keep calling a platform that may
    // soon be destroyed.
    if (Analytics* current = Service<Analytics>::Get()) current->RemovePlatform(platform);
}

void Analytics::TrackEvent(const std::string& eventName, const AnalyticsProperties* properties) {
    if (!AnalyticsService::IsTrackingEventsForPlayer()) return;
    // A copy: a platform's event may log, and a logged error comes back here as an event of its own.
    std::vector<AnalyticsPlatform*> platforms = _platforms;
    for (AnalyticsPlatform* platform : platforms) platform->TrackEvent(eventName, properties);
}

void Analytics::SetSuperProperties(const AnalyticsProperties& properties) {
    std::vector<AnalyticsPlatform*> platforms = _platforms;
    for (AnalyticsPlatform* platform : platforms) platform->SetSuperProperties(properties);
}

void Analytics::SetNickname(const std::string& nickname) {
    std::vector<AnalyticsPlatform*> platforms = _platforms;
    for (AnalyticsPlatform* platform : platforms) platform->SetNickname(nickname);
}

}  // namespace Pellow
