#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace vb {
class Camera;
}

namespace Pellow {

// The camera of the avatar snapshot: placed on a sphere around a target and looking at it.
class AvatarGeneratorCamera : public vb::Component {
public:
    void Awake() override;
    void Serialize(vb::FieldIO& io) override;

    // Radius, then polar and elevation in degrees.
    void SetTarget(const vb::Vector3& target, float radius, float polar, float elevation);
    vb::Camera* Camera() const { return _camera.get(); }

private:
    vb::Ref<vb::Camera> _camera;
};

}  // namespace Pellow
