/*
 * Describes a bone's solid segment and reduces it to half extents around the centre, reading just
 * the fields that its shape type uses.
 */
#include "engine/puppet/BoneShape.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(BoneShape);

Vector3 BoneShape::HalfExtents() const {
    switch (shape) {
        case BoneShapeType::Box:
            return size * 0.5f;
        case BoneShapeType::Sphere:
            return Vector3::one() * radius;
        case BoneShapeType::Capsule: {
            Vector3 e = Vector3::one() * radius;
            // A capsule is never shorter than its two caps, so the radius is the least half
            // length: height 0.3, radius 0.05 and direction 1 give (0.05, 0.15, 0.05).
            e[std::clamp(direction, 0, 2)] = std::max(height * 0.5f, radius);
            return e;
        }
    }
    return Vector3::zero();
}

void BoneShape::Serialize(FieldIO& io) {
    io("shape", shape);
    io("center", center);
    io("radius", radius);
    io("height", height);
    io("direction", direction);
    io("size", size);
    io("color", color);
}

}  // namespace vb
