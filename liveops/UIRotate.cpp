/*
 * Adds to its own copy of the Euler angles each frame and writes all three back, so x and y stay
 * as Start read them.
 */
#include "liveops/UIRotate.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"

namespace Pellow {

VB_COMPONENT(UIRotate);

void UIRotate::Serialize(vb::FieldIO& io) { io("RotateMultiplier", RotateMultiplier); }

void UIRotate::Start() { angle = transform()->localEulerAngles(); }

void UIRotate::Update() {
    // Scaled by frame time: at 30, a 0.02 s frame adds 0.6 degrees.
    angle.z += vb::Time::deltaTime() * RotateMultiplier;
    transform()->SetLocalRotation(vb::Quaternion::Euler(angle));
}

}  // namespace Pellow
