/*
 * Sets up planes from points and tests points and rays against them. Both setters normalize the
 * normal before deriving the distance, since distances read from the plane are true lengths only
 * with a unit normal.
 */
#include "engine/math/Plane.h"

#include "engine/math/Mathf.h"

namespace vb {

void Plane::SetNormalAndPosition(const Vector3& normal, const Vector3& point) {
    _normal = normal.normalized();
    _distance = -Vector3::Dot(_normal, point);
}

void Plane::Set3Points(const Vector3& a, const Vector3& b, const Vector3& c) {
    _normal = Vector3::Cross(b - a, c - a).normalized();
    _distance = -Vector3::Dot(_normal, a);
}

bool Plane::SameSide(const Vector3& a, const Vector3& b) const {
    float da = GetDistanceToPoint(a), db = GetDistanceToPoint(b);
    // Points exactly on the plane count with the negative side, matching GetSide.
    return (da > 0.0f && db > 0.0f) || (da <= 0.0f && db <= 0.0f);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction(), _normal);
    float toPlane = -Vector3::Dot(ray.origin(), _normal) - _distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // For the plane y = 2 (normal up, distance -2) and a ray going up from the origin, this is 2 /
    // 1 = 2.
    enter = toPlane / along;
    return enter > 0.0f;
}

}  // namespace vb
