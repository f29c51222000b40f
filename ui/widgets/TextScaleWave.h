#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// Makes its object breathe: the scale swings about its own by the amount.
class TextScaleWave : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override { setScale(); }
    void Update() override;
    // Takes the current scale as the one to swing about.
    void setScale();
    vb::Vector3 CurrentScale;

private:
    float _speed = 1;
    float _amount = 0.3f;
};

}  // namespace Pellow
