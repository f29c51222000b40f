#pragma once
#include <functional>
#include <memory>

#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "foundation/config/PortalsConfig.h"

namespace Pellow {

class IPortalPassage;

// A portal as the portal camera handlers use it: its placement and plane, the side of its screen a
// point is on, the maps through it (its side onto the partner's) and back through the partner, and
// the screen's stretching while the camera passes.
class IPortalCameraPortal {
public:
    virtual ~IPortalCameraPortal() = default;

    // False once the portal is gone: the handlers then let go of the passage.
    virtual bool Exists() const = 0;
    virtual vb::Vector3 Position() const = 0;
    virtual vb::Vector3 Right() const = 0;
    virtual vb::Vector3 Forward() const = 0;
    virtual vb::Plane Plane() const = 0;
    // -1, 0 or 1 (1: in front of the screen).
    virtual int SideOfPortal(const vb::Vector3& point) const = 0;
    virtual vb::Vector3 GetTeleportedPosition(const vb::Vector3& position) const = 0;
    virtual vb::Quaternion GetTeleportedRotation(const vb::Quaternion& rotation) const = 0;
    // Through the partner: a pose on the partner's side back onto this portal's side.
    virtual vb::Vector3 PartnerTeleportedPosition(const vb::Vector3& position) const = 0;
    virtual vb::Quaternion PartnerTeleportedRotation(const vb::Quaternion& rotation) const = 0;
    virtual void ExpandPortalScreen(float size) = 0;
    virtual void ResetPortalScreen() = 0;
    virtual PortalsConfig::PortalCameraType CameraTypeOverride() const = 0;

    // |n . x + d|: how far a point is from the plane.
    float DistanceToPlane(const vb::Vector3& point) const;

    // The handlers' view of a portal the figure travels through (nothing for none).
    using Factory = std::function<std::unique_ptr<IPortalCameraPortal>(IPortalPassage*)>;
    static std::unique_ptr<IPortalCameraPortal> For(IPortalPassage* portal);
    // Replaces how portals are viewed (tests); an empty factory restores the level portals' view.
    static void SetFactory(Factory factory);
};

}  // namespace Pellow
