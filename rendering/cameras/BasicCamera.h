#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vb {
class Camera;
}

namespace Pellow {

class CameraConfig;

// A preview camera (equipment, pinata scenes): sits on a sphere of its preset around a target point,
// without easing, and looks at the target plus the preset's target offset.
class BasicCamera : public vb::Component {
public:
    void Awake() override;
    void Update() override;
    void Serialize(vb::FieldIO& io) override;

    void SetTarget(const vb::Vector3& target);
    void SetConfig(CameraConfig* config) { _cameraConfig = config; }
    vb::Camera* Camera() const { return _camera.get(); }

private:
    vb::Ref<vb::Camera> _camera;
    CameraConfig* _cameraConfig = nullptr;
    vb::Vector3 _targetPostion;
};

}  // namespace Pellow
