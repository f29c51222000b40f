/*
 * Holds one ad event as a plain value that can be copied, replaced and reset. Only the placement
 * is private, so that outside text passes through SetPlacement and its rule for empty input.
 */
#pragma once
#include <string>

namespace Brightloop {

// One advertisement event as the mediation reports it. An empty placement reads "default".
class BLAdInfo {
public:
    std::string AdUnitIdentifier, AdFormat, NetworkName, NetworkPlacement, CreativeIdentifier, RevenuePrecision;
    double Revenue = 0.0;

    BLAdInfo() = default;
    BLAdInfo(std::string adUnitIdentifier, std::string adFormat, std::string networkName, std::string networkPlacement,
             std::string placement, std::string creativeIdentifier, double revenue, std::string revenuePrecision);

    const std::string& Placement() const { return _placement; }
    void SetPlacement(const std::string& placement) { _placement = placement.empty() ? "default" : placement; }
    // Assigning a fresh object also restores the "default" placement and zero revenue.
    void Reset() { *this = BLAdInfo(); }
    void Set(const BLAdInfo& other) { *this = other; }
    std::string ToString() const;

private:
    std::string _placement = "default";
};

}  // namespace Brightloop
