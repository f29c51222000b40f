#pragma once
#include "engine/math/Vector3.h"

namespace vb {
class Transform;
}

namespace Pellow {

// What the rig asks of a hoop while the figure hangs on its rim; the basketball hoop implements it.
class IHoopGrabPoints {
public:
    virtual ~IHoopGrabPoints() = default;
    virtual vb::Vector3 HoopCenter() const = 0;
    // The node the grab points turn around.
    virtual vb::Transform* HandPointCenter() const = 0;
    // Where each hand takes the rim for a figure moving along `forward`.
    virtual vb::Vector3 GetLeftHandGrabPosition(const vb::Vector3& forward) const = 0;
    virtual vb::Vector3 GetRightHandGrabPosition(const vb::Vector3& forward) const = 0;
};

}  // namespace Pellow
