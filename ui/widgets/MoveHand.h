#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// Swings its object from side to side across its parent's width.
class MoveHand : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Update() override;

private:
    float _speed = 1;
};

}  // namespace Pellow
