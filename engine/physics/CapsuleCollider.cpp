/*
 * Builds Bullet capsules along one of three local axes and computes their volume. Both go through
 * Scaled(), so collision shape and volume agree on the effective radius and length. Setters mark
 * the shape dirty after a change, and the centre stays outside the shape, to be applied with its
 * pose.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetCenter(const Vector3& c) {
    _center = c;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float r) {
    _radius = r;
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h) {
    _height = h;
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    // Clamped because the axis later indexes the scale and selects the shape class.
    _direction = axis < 0 ? 0 : (axis > 2 ? 2 : axis);
    MarkShapeDirty();
}

namespace {
// Radius and whole length at a scale.
void Scaled(float radius, float height, int dir, const Vector3& scale, float& r, float& h) {
    Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    float across = dir == 0 ? std::fmax(s.y, s.z) : (dir == 1 ? std::fmax(s.x, s.z) : std::fmax(s.x, s.y));
    r = std::fabs(radius) * across;
    // The length cannot fall below the two caps. Radius 0.5 and height 2 along Y at scale (3,1,1)
    // give r = 1.5 and h = max(2, 3) = 3, a sphere.
    h = std::fmax(std::fabs(height) * s[dir], 2.0f * r);
}
}  // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
    float r, h;
    Scaled(_radius, _height, _direction, scale, r, h);
    // Bullet's capsule height excludes the caps, and Scaled() guarantees this is not negative: h =
    // 6 with r = 1 leaves 4.
    float cylinder = h - 2.0f * r;
    if (_direction == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (_direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

float CapsuleCollider::Volume(const Vector3& scale) const {
    float r, h;
    Scaled(_radius, _height, _direction, scale, r, h);
    const float pi = 3.14159265f;
    // A cylinder plus the two caps as one sphere: r = 0.5 and h = 2 give about 0.785 + 0.524 =
    // 1.309.
    return pi * r * r * (h - 2.0f * r) + 4.0f / 3.0f * pi * r * r * r;
}

void CapsuleCollider::Serialize(FieldIO& io) {
    Collider::Serialize(io);
    io("center", _center);
    io("radius", _radius);
    io("height", _height);
    io("direction", _direction);
}

}  // namespace vb
