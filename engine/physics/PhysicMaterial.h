#pragma once
#include "engine/core/DataAsset.h"
#include "engine/core/EnumNames.h"

namespace vb {

// How the values of two touching materials combine. When the two sides ask for different modes the
// one listed later wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };
VB_ENUM_NAMES(PhysicMaterialCombine, {PhysicMaterialCombine::Average, "Average"},
              {PhysicMaterialCombine::Minimum, "Minimum"}, {PhysicMaterialCombine::Multiply, "Multiply"},
              {PhysicMaterialCombine::Maximum, "Maximum"})

// Friction and bounce of a collider's surface; a configuration asset (data/config/<name>.json) or made in
// code. A collider without a material uses Default(): friction 0.6, bounciness 0, both Average.
class PhysicMaterial : public DataAsset {
public:
    float dynamicFriction = 0.6f;
    // Kept for content; the solver has one friction coefficient and uses dynamicFriction.
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    void Serialize(FieldIO& io) override;

    static const PhysicMaterial& Default();
    // The combined value of a pair, by the rule above.
    static float Combine(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb);
};

}  // namespace vb
