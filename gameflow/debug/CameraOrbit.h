#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// A free orbit camera for looking at a scene on the desktop: the mouse turns the pivot (this camera's
// parent), the wheel moves the camera in and out, Left Shift freezes the input.
class CameraOrbit : public vb::Component {
public:
    static constexpr float cMinPitch = -90.0f;
    static constexpr float cMaxPitch = 90.0f;
    static constexpr float cMinDistance = 1.5f;
    static constexpr float cMaxDistance = 100.0f;

    float _CameraDistance = 10.0f;
    float MouseSensitivity = 4.0f;
    float ScrollSensitvity = 2.0f;
    float OrbitDampening = 10.0f;
    float ScrollDampening = 6.0f;
    bool CameraDisabled = false;

    void Start() override;
    void LateUpdate() override;
    void Serialize(vb::FieldIO& io) override;

    // One frame of the orbit with the given axis movements: input (unless disabled), then the pivot
    // and the camera ease towards the chosen rotation and distance.
    void Orbit(float mouseX, float mouseY, float scroll, float deltaTime);
    // x = yaw, y = pitch (degrees).
    const vb::Vector3& LocalRotation() const { return _LocalRotation; }

private:
    vb::Ref<vb::Transform> _XForm_Camera;
    vb::Ref<vb::Transform> _XForm_Parent;
    vb::Vector3 _LocalRotation;
};

}  // namespace Pellow
