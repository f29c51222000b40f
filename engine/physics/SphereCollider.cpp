/*
 * Keeps a sphere's local centre and radius and derives its physics shape, world size and volume
 * from them, using the absolute radius times the largest absolute axis of the scale in each place
 * so that the results agree.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(SphereCollider);

namespace {
// The signs are dropped so a mirrored scale still gives a positive size: (1, -3, 2) gives 3, and a
// radius of 0.5 becomes 1.5.
float LargestAxis(const Vector3& s) { return std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z))); }
}  // namespace

void SphereCollider::SetCenter(const Vector3& c) {
    _center = c;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float r) {
    _radius = r;
    MarkShapeDirty();
}

Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(_center); }
float SphereCollider::worldRadius() const { return std::fabs(_radius) * LargestAxis(transform()->lossyScale()); }

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
    return std::make_unique<btSphereShape>(std::fabs(_radius) * LargestAxis(scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
    float r = std::fabs(_radius) * LargestAxis(scale);
    return 4.0f / 3.0f * 3.14159265f * r * r * r;
}

void SphereCollider::Serialize(FieldIO& io) {
    Collider::Serialize(io);
    io("center", _center);
    io("radius", _radius);
}

}  // namespace vb
