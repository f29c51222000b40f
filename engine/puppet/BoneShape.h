#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace vb {

enum class BoneShapeType { Capsule, Box, Sphere };
VB_ENUM_NAMES(BoneShapeType, {BoneShapeType::Capsule, "Capsule"}, {BoneShapeType::Box, "Box"},
              {BoneShapeType::Sphere, "Sphere"})

// The solid segment a bone carries, in the bone's own frame: what the procedural figure is drawn as
// (bound rigidly to the bone) and what its ragdoll body collides with.
class BoneShape : public Component {
public:
    BoneShapeType shape = BoneShapeType::Capsule;
    Vector3 center;
    // Capsule and sphere radius.
    float radius = 0.05f;
    // Capsule length, caps included.
    float height = 0.3f;
    // Capsule axis: 0 = X, 1 = Y, 2 = Z.
    int direction = 1;
    // Box size.
    Vector3 size = Vector3::one() * 0.1f;
    Color color = Color::white();

    // Half of the extent along each local axis, around the centre.
    Vector3 HalfExtents() const;

    void Serialize(FieldIO& io) override;
};

}  // namespace vb
