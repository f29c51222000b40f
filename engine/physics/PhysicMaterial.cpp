/*
 * Reads and writes a surface's friction and bounce values, supplies one shared default, and merges
 * the values of two touching surfaces into one.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_ASSET(PhysicMaterial);

void PhysicMaterial::Serialize(FieldIO& io) {
    io("dynamicFriction", dynamicFriction);
    io("staticFriction", staticFriction);
    io("bounciness", bounciness);
    io("frictionCombine", frictionCombine);
    io("bounceCombine", bounceCombine);
}

const PhysicMaterial& PhysicMaterial::Default() {
    static const PhysicMaterial m;
    return m;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
    // The larger enumerator decides whichever side it comes from, so swapping the sides changes
    // nothing: 0.6 with Average against 0.2 with Minimum gives 0.2, not 0.4.
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace vb
