#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/core/tools/Location.h"

namespace Brightloop {

// The device's country and region from the geolocation service, and the privacy regions.
class LocalisationUtils {
public:
    // One request; the callback gets the location, or an empty one after any failure.
    static void GetLocalisationCode(std::function<void(const Location&)> callback);
    static const std::vector<std::string>& GetCountryCodesGDPR();
    static bool isGDPRApplied(const Location& location);
    static bool isEEA(const Location& location);
};

}  // namespace Brightloop
