#pragma once
#include "engine/math/Vector3.h"

namespace Pellow {

// The rig's eased state: where each quantity has got to on its way to the record's goal.
struct EasingValues {
    float _radius = 0.0f;
    float _polar = 0.0f;
    float _elevation = 0.0f;
    vb::Vector3 _lookAtOffset;
    vb::Vector3 _targetOffset;
    float _tilt = 0.0f;
    float _nearClip = 0.05f;
    float _fov = 0.0f;
    vb::Vector3 _targetPositionEased;
};

}  // namespace Pellow
