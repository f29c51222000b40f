/*
 * Turns its object by a serialized rate scaled by elapsed time, about its own or the world's axes.
 */
#include "foundation/utils/SimpleRotate.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(SimpleRotate);

void SimpleRotate::Serialize(vb::FieldIO& io) {
    io("rotateVector", rotateVector);
    io("rotateSpace", rotateSpace);
}

void SimpleRotate::FixedUpdate() {
    // A rate of 90 with a deltaTime of 0.02 turns 1.8 degrees.
    transform()->Rotate(rotateVector * vb::Time::deltaTime(),
                        rotateSpace == spaceEnum::Local ? vb::Space::Self : vb::Space::World);
}

}  // namespace Pellow
