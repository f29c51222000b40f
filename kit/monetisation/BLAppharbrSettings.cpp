/*
 * Picks the Android ad-quality key at each call; an environment variable that is set but empty
 * counts as not given.
 */
#include "kit/monetisation/BLAppharbrSettings.h"

#include <cstdlib>

#include "engine/core/TypeRegistry.h"

namespace Brightloop {

VB_ASSET(BLAppharbrSettings);

std::string BLAppharbrSettings::AndroidKey() const {
    const char* given = std::getenv("VELBROOK_AD_QUALITY_API_KEY");
    return given && *given ? std::string(given) : AndroidApiKey;
}

}  // namespace Brightloop
