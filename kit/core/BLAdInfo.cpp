/*
 * Builds the record of one ad event and renders it as a single bracketed line. Strings are moved
 * into their members, but the placement goes through SetPlacement so that an empty one becomes
 * "default" here too.
 */
#include "kit/core/BLAdInfo.h"

#include <sstream>

namespace Brightloop {

BLAdInfo::BLAdInfo(std::string adUnitIdentifier, std::string adFormat, std::string networkName,
                   std::string networkPlacement, std::string placement, std::string creativeIdentifier, double revenue,
                   std::string revenuePrecision)
    : AdUnitIdentifier(std::move(adUnitIdentifier)),
      AdFormat(std::move(adFormat)),
      NetworkName(std::move(networkName)),
      NetworkPlacement(std::move(networkPlacement)),
      CreativeIdentifier(std::move(creativeIdentifier)),
      RevenuePrecision(std::move(revenuePrecision)),
      Revenue(revenue) {
    SetPlacement(placement);
}

std::string BLAdInfo::ToString() const {
    std::ostringstream out;
    // The stream keeps its default six significant digits, so a revenue of 0.00123456789 prints as
    // 0.00123457; read Revenue itself for exact sums.
    out << "[AdInfo adUnitIdentifier: " << AdUnitIdentifier << ", adFormat: " << AdFormat
        << ", networkName: " << NetworkName << ", networkPlacement: " << NetworkPlacement
        << ", placement: " << _placement << ", creativeIdentifier: " << CreativeIdentifier
        << ", revenue: " << Revenue << ", revenuePrecision: " << RevenuePrecision << "]";
    return out.str();
}

}  // namespace Brightloop
