#pragma once
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Pellow {

class CameraConfig;
class HumanoidOutfit;

// What the rig asks of a vessel it rides; the level's vessels implement it.
class IVesselRide {
public:
    virtual ~IVesselRide() = default;
    // The vessel has let its rider go (it takes no rider any more).
    virtual bool Detached() const = 0;
    // A trampoline bounced the vessel with its rider: it flies on with `velocity`.
    virtual void Jump(const vb::Vector3& velocity) = 0;
    virtual void Attach(HumanoidOutfit* rig) = 0;
    // Where the animated model sits (the pelvis point plus the vessel's offset) and how it is turned.
    virtual vb::Vector3 AnimationAttachmentPosition() const = 0;
    virtual vb::Quaternion PelvisAttachmentRotation() const = 0;
    // The riding pose and its fade.
    virtual std::string AnimationClip() const = 0;
    virtual float AnimationTransitionSpeed() const = 0;
    // The player's hold while riding, in place of flips: down every frame it is held, up otherwise.
    virtual void InputDown() {}
    virtual void InputUp() {}
    // The camera preset used while the figure rides it (nothing: the usual airborne preset).
    virtual const CameraConfig* RideCameraConfig() const { return nullptr; }
};

}  // namespace Pellow
