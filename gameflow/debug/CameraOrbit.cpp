/*
 * Turns mouse and wheel movement into a goal rotation and distance, then eases the parent pivot
 * and the camera towards them. LateUpdate reads the input and passes it to Orbit, which works on
 * the transforms captured in Start. Disabling the input only freezes the goals; the easing still
 * runs on to reach them.
 */
#include "gameflow/debug/CameraOrbit.h"

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace Pellow {

VB_COMPONENT(CameraOrbit);

void CameraOrbit::Serialize(vb::FieldIO& io) {
    io("_CameraDistance", _CameraDistance);
    io("MouseSensitivity", MouseSensitivity);
    io("ScrollSensitvity", ScrollSensitvity);
    io("OrbitDampening", OrbitDampening);
    io("ScrollDampening", ScrollDampening);
    io("CameraDisabled", CameraDisabled);
}

void CameraOrbit::Start() {
    _XForm_Camera = transform();
    _XForm_Parent = transform()->parent();
}

void CameraOrbit::LateUpdate() {
    if (vb::Input::GetKeyDown(vb::KeyCode::LeftShift)) CameraDisabled = !CameraDisabled;
    Orbit(vb::Input::GetAxis("Mouse X"), vb::Input::GetAxis("Mouse Y"), vb::Input::GetAxis("Mouse ScrollWheel"),
          vb::Time::deltaTime());
}

void CameraOrbit::Orbit(float mouseX, float mouseY, float scroll, float deltaTime) {
    if (!CameraDisabled) {
        if (mouseX != 0.0f || mouseY != 0.0f) {
            // Yaw may grow without limit, while pitch is held to -90..90 degrees so the view can't
            // tip over the pole.
            _LocalRotation.x += mouseX * MouseSensitivity;
            _LocalRotation.y = vb::Mathf::Clamp(_LocalRotation.y + mouseY * MouseSensitivity, cMinPitch, cMaxPitch);
        }
        // At distance 10 and sensitivity 2, a scroll of 0.1 adds 2 * 0.1 * -3 = -0.6, so the goal
        // becomes 9.4.
        if (scroll != 0.0f) {
            // Steps scale with the distance so zooming feels the same near and far.
            _CameraDistance += ScrollSensitvity * scroll * (_CameraDistance * -0.3f);
            _CameraDistance = vb::Mathf::Clamp(_CameraDistance, cMinDistance, cMaxDistance);
        }
    }
    if (vb::Transform* pivot = _XForm_Parent.get()) {
        vb::Quaternion goal = vb::Quaternion::Euler(_LocalRotation.y, _LocalRotation.x, 0.0f);
        // Clamping the factor to 1 makes a long frame land on the goal instead of passing it; at
        // dampening 10, a frame of 0.02 s covers 0.2 of the way.
        pivot->SetRotation(vb::Quaternion::Lerp(pivot->rotation(), goal, vb::Mathf::Clamp01(deltaTime * OrbitDampening)));
    }
    if (vb::Transform* camera = _XForm_Camera.get()) {
        float z = camera->localPosition().z;
        // The camera sits on the pivot's negative z axis, so distance 10 means a local z of -10.
        if (z != -_CameraDistance)
            camera->SetLocalPosition(
                vb::Vector3(0.0f, 0.0f, z + (-_CameraDistance - z) * vb::Mathf::Clamp01(deltaTime * ScrollDampening)));
    }
}

}  // namespace Pellow
