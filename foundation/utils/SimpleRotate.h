#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// Spins its object at a constant rate, every physics step.
class SimpleRotate : public vb::Component {
public:
    enum class spaceEnum { Local = 0, World = 1 };

    void FixedUpdate() override;
    void Serialize(vb::FieldIO& io) override;

    // Degrees per second about each axis.
    vb::Vector3 rotateVector;
    spaceEnum rotateSpace = spaceEnum::Local;
};
VB_ENUM_NAMES(SimpleRotate::spaceEnum, {SimpleRotate::spaceEnum::Local, "Local"},
              {SimpleRotate::spaceEnum::World, "World"})

}  // namespace Pellow
