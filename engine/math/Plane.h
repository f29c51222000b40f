#pragma once
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace vb {

// The points p with Dot(normal, p) + distance == 0; the normal is unit length and points to the
// plane's positive side.
class Plane {
public:
    Plane() = default;
    Plane(const Vector3& normal, float distance) : _normal(normal.normalized()), _distance(distance) {}
    Plane(const Vector3& normal, const Vector3& point) { SetNormalAndPosition(normal, point); }
    // Through three points; the normal follows the left-hand rule from a to b to c (clockwise seen
    // from the positive side).
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) { Set3Points(a, b, c); }

    const Vector3& normal() const { return _normal; }
    float distance() const { return _distance; }
    void SetNormalAndPosition(const Vector3& normal, const Vector3& point);
    void Set3Points(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed: positive on the side the normal points to.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(_normal, point) + _distance; }
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const;
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - _normal * GetDistanceToPoint(point); }
    // Where the ray meets the plane: true with the distance along the ray when it hits in front of its
    // origin; false when parallel (enter 0) or when the plane is behind (enter negative).
    bool Raycast(const Ray& ray, float& enter) const;
    void Flip() {
        _normal = -_normal;
        _distance = -_distance;
    }
    Plane flipped() const { return Plane(-_normal, -_distance); }
    void Translate(const Vector3& offset) { _distance -= Vector3::Dot(_normal, offset); }

private:
    Vector3 _normal = Vector3::up();
    float _distance = 0;
};

}  // namespace vb
