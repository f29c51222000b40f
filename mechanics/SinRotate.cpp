/*
 * Each frame's pose is worked out afresh from the pose Start recorded and the current game time,
 * so nothing adds up from frame to frame and the motion doesn't depend on frame rate.
 */
#include "mechanics/SinRotate.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(SinRotate);

void SinRotate::Serialize(vb::FieldIO& io) {
    io("_waveSpeed", _waveSpeed);
    io("_waveHeight", _waveHeight);
    io("_rotationMultiplier", _rotationMultiplier);
}

void SinRotate::Start() {
    _initalPosition = transform()->localPosition();
    _initalRotation = transform()->localEulerAngles();
}

vb::Vector3 SinRotate::LocalPositionAt(float t) const {
    return _initalPosition + vb::Vector3{0, std::sin(t * _waveSpeed) * _waveHeight, 0};
}

// With the default multiplier of 10, t = 0 gives 10 * sin(2), about 9.1 degrees, while the height
// offset is still 0.
vb::Vector3 SinRotate::LocalEulerAt(float t) const {
    // The recorded x angle gives way to the rocking.
    return {_rotationMultiplier * std::sin(t * _waveSpeed + cRockPhaseLead), _initalRotation.y, _initalRotation.z};
}

void SinRotate::LateUpdate() {
    float t = vb::Time::time();
    transform()->SetLocalRotation(vb::Quaternion::Euler(LocalEulerAt(t)));
    transform()->SetLocalPosition(LocalPositionAt(t));
}

}  // namespace Pellow
