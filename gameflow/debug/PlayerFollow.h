#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// A plain follow camera that keeps its starting offset to a target.
class PlayerFollow : public vb::Component {
public:
    float SmoothFactor = 0.5f;
    bool LookAtPlayer = false;

    void Start() override;
    void Update() override;
    void Serialize(vb::FieldIO& io) override;

    void SetTarget(vb::Transform* target) { PlayerTransform = target; }
    const vb::Vector3& CameraOffset() const { return _cameraOffset; }

private:
    vb::Ref<vb::Transform> PlayerTransform;
    vb::Vector3 _cameraOffset;
};

}  // namespace Pellow
