/*
 * Registers the settings asset and resolves the app token: a non-empty environment variable
 * replaces the asset's field, and the winner loses its surrounding whitespace.
 */
#include "kit/attribution/BLAdjustSettings.h"

#include <cstdlib>

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLAdjustSettings);

std::string BLAdjustSettings::Token() const {
    const char* env = std::getenv("VELBROOK_ATTRIBUTION_APP_TOKEN");
    std::string s = env && *env ? std::string(env) : AppToken;
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    // A value made only of whitespace gives an empty token.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

}  // namespace Brightloop
