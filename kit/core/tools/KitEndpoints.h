#pragma once
#include <string>

namespace Brightloop {

// Where the kit's requests go, and the geolocation service's key. They are settings of the build, not
// part of the code: the addresses come from the settings asset "Brightloop/BLEndpointsSettings"
// (empty in the shipped data, so those requests fail at once), the key from the environment variable
// VELBROOK_GEOLOCATION_KEY. Tests set their own. The key is never logged.
class KitEndpoints {
public:
    static std::string BackendUrl();
    static std::string ConnectivityCheckUrl();
    static std::string GeolocationUrl();
    static std::string GeolocationKey();

    static void SetBackendUrl(const std::string& url);
    static void SetConnectivityCheckUrl(const std::string& url);
    static void SetGeolocationUrl(const std::string& url);
    static void SetGeolocationKey(const std::string& key);
    // Back to the settings asset and the environment.
    static void Reset();
};

}  // namespace Brightloop
