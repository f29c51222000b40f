#pragma once
#include "engine/math/Vector3.h"

namespace Pellow {

// A portal's mapping of a passing path onto its linked portal, for the predictor. Implemented by the
// level's portals beside IPortalPassage.
class IPortalTeleport {
public:
    virtual ~IPortalTeleport() = default;
    virtual vb::Vector3 GetTeleportedPosition(const vb::Vector3& position) const = 0;
    // With toTarget the direction is bent towards the exit portal's level target.
    virtual vb::Vector3 GetTeleportedDirection(const vb::Vector3& direction, bool toTarget) const = 0;
};

}  // namespace Pellow
