/*
 * Looks up each address and the key anew on every call: an override first, then the settings asset
 * or the environment, and otherwise empty text. The overrides live in one process-wide object and
 * last until they are replaced or reset.
 */
#include "kit/core/tools/KitEndpoints.h"

#include <cstdlib>
#include <optional>

#include "engine/core/TypeRegistry.h"
#include "kit/core/BLEndpointsSettings.h"

namespace Brightloop {

namespace {
struct Overrides {
    // An unset override differs from an empty one: setting an empty address hides the one from the
    // settings asset.
    std::optional<std::string> backend, connectivity, geolocation, key;
};
Overrides& O() {
    static Overrides o;
    return o;
}
// Can be null, which is why each address getter checks it.
BLEndpointsSettings* Settings() { return BLEndpointsSettings::settings(); }
}  // namespace

std::string KitEndpoints::BackendUrl() {
    if (O().backend) return *O().backend;
    return Settings() ? Settings()->BackendUrl : std::string();
}

std::string KitEndpoints::ConnectivityCheckUrl() {
    if (O().connectivity) return *O().connectivity;
    return Settings() ? Settings()->ConnectivityCheckUrl : std::string();
}

std::string KitEndpoints::GeolocationUrl() {
    if (O().geolocation) return *O().geolocation;
    return Settings() ? Settings()->GeolocationUrl : std::string();
}

std::string KitEndpoints::GeolocationKey() {
    if (O().key) return *O().key;
    const char* env = std::getenv("VELBROOK_GEOLOCATION_KEY");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return env ? env : "";
}

void KitEndpoints::SetBackendUrl(const std::string& url) { O().backend = url; }
void KitEndpoints::SetConnectivityCheckUrl(const std::string& url) { O().connectivity = url; }
void KitEndpoints::SetGeolocationUrl(const std::string& url) { O().geolocation = url; }
void KitEndpoints::SetGeolocationKey(const std::string& key) { O().key = key; }
void KitEndpoints::Reset() { O() = Overrides{}; }

}  // namespace Brightloop
