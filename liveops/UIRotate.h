#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// Turns an interface element about z at a steady rate while it is active.
class UIRotate : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void Update() override;

    vb::Vector3 angle;
    float RotateMultiplier = 30.0f;  // degrees per second
};

}  // namespace Pellow
