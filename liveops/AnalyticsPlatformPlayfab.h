#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "liveops/AnalyticsPlatform.h"

namespace Pellow {

class GameController;

// Writes every event as a player event of the hosted game backend, with the last super properties
// merged in, and keeps four player statistics up to date. It logs in with the device's id only once
// the player's consent allows analytics, and sends only while it does; nothing is queued while
// logged out.
class AnalyticsPlatformPlayfab : public vb::Component, public AnalyticsPlatform {
public:
    void OnDestroy() override;

    void Init(AnalyticsConfig* analyticsConfig) override;
    void SetNickname(const std::string&) override {}
    void TrackEvent(const std::string& eventName, const AnalyticsProperties* properties) override;
    void SetSuperProperties(const AnalyticsProperties& properties) override { _superProperties = properties; }
    void UpdateStatisitics();

    // The backend's name for an event ("Level Complete" becomes level_complete) and for a key
    // ("Average FPS" becomes AverageFPS).
    static std::string EventName(const std::string& eventName);
    static std::string PlayfabStyleKey(const std::string& key);
    // The body of an event: the super properties then the event's, keys in the backend's style, as a
    // JSON object; empty for an event without properties.
    std::string EventBody(const AnalyticsProperties* properties) const;

    // Whether the device has any network: none as shipped (the game runs offline), so no login is
    // ever tried. Read at Init.
    static void SetDeviceReachable(bool reachable) { _deviceReachable = reachable; }
    static bool DeviceReachable() { return _deviceReachable; }

private:
    void OnConsentComplete();
    void OnLoginSuccess();
    static bool AnalyticsAllowed();

    vb::Ref<GameController> _gameController;
    AnalyticsProperties _superProperties;
    int _consentSubscription = 0;
    bool _loginRequested = false;
    static inline bool _deviceReachable = false;
};

}  // namespace Pellow
