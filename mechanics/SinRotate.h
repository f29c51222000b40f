#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// Bobs an object up and down and rocks it about its x axis on sine waves of the game time; the rocking
// leads the bobbing by 2 radians.
class SinRotate : public vb::Component {
public:
    static constexpr float cRockPhaseLead = 2.0f;

    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void LateUpdate() override;

    // The pose at game time `t`.
    vb::Vector3 LocalPositionAt(float t) const;
    vb::Vector3 LocalEulerAt(float t) const;

private:
    float _waveSpeed = 1.0f;
    float _waveHeight = 1.0f;
    float _rotationMultiplier = 10.0f;
    vb::Vector3 _initalPosition;
    vb::Vector3 _initalRotation;
};

}  // namespace Pellow
