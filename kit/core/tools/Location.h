#pragma once
#include <string>

namespace Brightloop {

// Where the device is, as the geolocation service says; empty when unknown.
struct Location {
    std::string countryCode;
    std::string regionCode;
};

}  // namespace Brightloop
