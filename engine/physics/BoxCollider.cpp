/*
 * Turns a centre and a size into a Bullet box shape and a volume at a given scale. The setters
 * store the value and mark the shape dirty. The centre is not built into the shape; it is reported
 * through ShapeCenter() and applied when the shape is posed.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

namespace vb {

VB_COMPONENT(BoxCollider);

void BoxCollider::SetCenter(const Vector3& c) {
    _center = c;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& s) {
    _size = s;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
    Vector3 half = Vector3::Scale(_size, scale) * 0.5f;
    // Bullet takes half extents, and a mirrored scale would make them negative: size 3 at scale -1
    // gives -1.5, used as 1.5.
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // Keep the margin inside thin boxes so that the shape is the box asked for.
    float smallest = std::fmin(half.x, std::fmin(half.y, half.z));
    // A smallest half extent of 0.02 gets a margin of 0.01; the 0.0001 floor keeps a flat box from
    // having none.
    if (smallest < 0.04f) shape->setMargin(std::fmax(smallest * 0.5f, 0.0001f));
    return shape;
}

float BoxCollider::Volume(const Vector3& scale) const {
    Vector3 s = Vector3::Scale(_size, scale);
    return std::fabs(s.x * s.y * s.z);
}

void BoxCollider::Serialize(FieldIO& io) {
    Collider::Serialize(io);
    io("center", _center);
    io("size", _size);
}

}  // namespace vb
