/*
 * Box arithmetic on a stored centre and half-size: the corners are worked out on demand, and
 * growing the box goes through SetMinMax, which turns corners back into that form.
 */
#include "engine/math/Bounds.h"

#include <algorithm>
#include <cmath>

namespace vb {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    _extents = (max - min) * 0.5f;
    _center = min + _extents;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    // Two opposite corners are enough, since an axis-aligned box lies wholly between them.
    Encapsulate(other.max());
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slabs: the ray is inside the box between the latest entry and the earliest exit over the axes.
    Vector3 lo = min(), hi = max();
    float enter = -INFINITY, exit = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        float o = ray.origin()[axis], d = ray.direction()[axis];
        // The ray runs parallel to these faces, so dividing by d is avoided: it misses if it
        // starts outside them, and otherwise this axis sets no limit.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) {
                distance = 0;
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
        // A negative direction meets the high face first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    // A negative exit means the box lies behind the ray's start.
    if (exit < enter || exit < 0.0f) {
        distance = 0;
        return false;
    }
    distance = std::max(enter, 0.0f);
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

}  // namespace vb
