/*
 * Picks the Android keys from the environment first and the asset's fields second, reading them
 * afresh on each call.
 */
#include "kit/analytics/BLGameAnalyticsSettings.h"

#include <cstdlib>

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_ASSET(BLGameAnalyticsSettings);

namespace {
std::string Trim(const std::string& s) {
    // A text of blanks alone has no first character to find and gives an empty string.
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}
std::string FromEnvironment(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as missing.
    return Trim(v && *v ? std::string(v) : fallback);
}
}  // namespace

std::string BLGameAnalyticsSettings::AndroidGameKey() const {
    return FromEnvironment("VELBROOK_GA_GAME_KEY", gameAnalyticsAndroidGameKey);
}
std::string BLGameAnalyticsSettings::AndroidSecretKey() const {
    return FromEnvironment("VELBROOK_GA_SECRET_KEY", gameAnalyticsAndroidSecretKey);
}

}  // namespace Brightloop
