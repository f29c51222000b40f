#pragma once
#include <string>

namespace Brightloop {

// How the installation was acquired, as the attribution service reports it (each field may be empty).
struct BLAttributionInfo {
    std::string network, adgroup, campaign, creative, trackerName, trackerToken;

    // For logs: every field but the tracker token, which is written as "***".
    std::string ToString() const {
        return "network=" + network + " campaign=" + campaign + " adgroup=" + adgroup + " creative=" + creative +
               " trackerName=" + trackerName + " trackerToken=" + (trackerToken.empty() ? "" : "***");
    }
};

}  // namespace Brightloop
