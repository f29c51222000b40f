#pragma once
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {
class Transform;
}

namespace Pellow {

class CameraConfig;

// What the cameras read of the player's figure. The figure implements it; the provider says which
// figure is the player's (nothing before one is set up).
class ICameraSubject {
public:
    virtual ~ICameraSubject() = default;

    // The outfit rig is in place (its pelvis can be read).
    virtual bool HasOutfit() const = 0;
    virtual vb::Vector3 PelvisPosition() const = 0;
    virtual vb::Vector3 PelvisVelocity() const = 0;
    // The figure's own position (the shop frames it).
    virtual vb::Vector3 Position() const = 0;
    // The predicted heading of the figure's axis.
    virtual vb::Quaternion AxisFuture() const = 0;

    virtual bool Alive() const = 0;
    virtual bool Jumped() const = 0;
    virtual bool HasDunked() const = 0;
    // Seconds since the figure last landed.
    virtual float TimeSinceLand() const = 0;

    // Being fired as a cannon ball, and the forward of the firing cannon's barrel.
    virtual bool InCannonBallMode() const = 0;
    virtual vb::Vector3 CannonBarrelForward() const = 0;
    // Fired from a cannon of a side-on section: the camera keeps the targets it has.
    virtual bool InSideOnCannonSection() const = 0;

    virtual bool IsInPipe() const = 0;
    // The preset of the vessel being ridden, or nothing when riding none.
    virtual const CameraConfig* VesselCameraConfig() const = 0;
    // The prop the figure last held, or nothing.
    virtual vb::Transform* LastHeldProp() const = 0;

    // The player's figure, or nothing.
    static ICameraSubject* Current();
    static void SetProvider(std::function<ICameraSubject*()> provider);
};

}  // namespace Pellow
