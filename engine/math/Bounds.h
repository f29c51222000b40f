#pragma once
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace vb {

// An axis-aligned box: a centre and half-sizes (extents).
class Bounds {
public:
    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : _center(center), _extents(size * 0.5f) {}

    const Vector3& center() const { return _center; }
    const Vector3& extents() const { return _extents; }
    Vector3 size() const { return _extents * 2.0f; }
    Vector3 min() const { return _center - _extents; }
    Vector3 max() const { return _center + _extents; }
    void SetCenter(const Vector3& c) { _center = c; }
    void SetSize(const Vector3& s) { _extents = s * 0.5f; }
    void SetExtents(const Vector3& e) { _extents = e; }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grows to take in the point or the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size by `amount` on every axis (half of it on each side).
    void Expand(float amount) { _extents += Vector3(amount, amount, amount) * 0.5f; }
    void Expand(const Vector3& amount) { _extents += amount * 0.5f; }

    // Points on the faces count as inside; boxes that only touch intersect.
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    bool IntersectRay(const Ray& ray) const {
        float d;
        return IntersectRay(ray, d);
    }
    // With the distance along the ray to where it enters (0 when it starts inside).
    bool IntersectRay(const Ray& ray, float& distance) const;
    // The point of the box nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance from the point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

    bool operator==(const Bounds& o) const { return _center == o._center && _extents == o._extents; }

private:
    Vector3 _center;
    Vector3 _extents;
};

}  // namespace vb
