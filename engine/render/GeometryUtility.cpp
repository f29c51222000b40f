/*
 * Provides culling maths: frustum planes from a clip matrix, a conservative box test against them,
 * and box and rectangle helpers.
 */
#include "engine/render/GeometryUtility.h"

#include <algorithm>
#include <cmath>

namespace vb {

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    // Gribb and Hartmann: each plane is the last row plus or minus one of the others.
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A point is inside when -w <= x <= w, so r3 + r0 and r3 - r0 are non-negative there; y and z
    // work alike.
    Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> out;
    for (int i = 0; i < 6; ++i) {
        Vector3 n = raw[i].xyz();
        float len = n.magnitude();
        // A degenerate row is left unscaled instead of dividing by zero.
        if (len <= 0) len = 1;
        out[i] = Plane(n / len, raw[i].w / len);
    }
    return out;
}

bool GeometryUtility::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // Distance of the box's farthest corner along the normal.
        const Vector3& n = p.normal();
        const Vector3& e = b.extents();
        float r = std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z;
        if (p.GetDistanceToPoint(b.center()) + r < 0) return false;
    }
    return true;
}

Bounds GeometryUtility::TransformBounds(const Bounds& b, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(b.center()), e;
    const Vector3& x = b.extents();
    // Absolute values stop terms cancelling: a unit-extent box turned 45 degrees about z gets x
    // extent 0.707 + 0.707 = 1.414.
    for (int r = 0; r < 3; ++r) e[r] = std::fabs(m(r, 0)) * x.x + std::fabs(m(r, 1)) * x.y + std::fabs(m(r, 2)) * x.z;
    Bounds out;
    out.SetCenter(c);
    out.SetExtents(e);
    return out;
}

Rect GeometryUtility::Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Edges that cross, such as x0 = 5 and x1 = 3, give width 0.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace vb
