#pragma once
#include <string>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The addresses the kit talks to (the backend's base, a page that is always up, the geolocation
// service). Empty: not configured in this build.
class BLEndpointsSettings : public BLModuleSettingsAbstract<BLEndpointsSettings> {
public:
    static constexpr const char* NAME = "BLEndpointsSettings";
    static constexpr const char* PATH = "Brightloop/BLEndpointsSettings";

    std::string BackendUrl;
    std::string ConnectivityCheckUrl;
    std::string GeolocationUrl;

    void Serialize(vb::FieldIO& io) override {
        io("BackendUrl", BackendUrl);
        io("ConnectivityCheckUrl", ConnectivityCheckUrl);
        io("GeolocationUrl", GeolocationUrl);
    }
};

}  // namespace Brightloop
