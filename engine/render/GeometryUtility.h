#pragma once
#include <array>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"

namespace vb {

// Frustum tests; plain maths, headless.
class GeometryUtility {
public:
    // Planes (left, right, bottom, top, near, far; normals inward) of an OpenGL clip matrix
    // (projection x view).
    static std::array<Plane, 6> CalculateFrustumPlanes(const Matrix4x4& worldToClip);
    // True when the box is at least partly on the inner side of every plane (it may report a box
    // just outside a frustum corner as inside, never the reverse).
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
    // The box around a box after an affine transform.
    static Bounds TransformBounds(const Bounds& bounds, const Matrix4x4& m);
    // The common part of two rectangles (zero size where they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b);
};

}  // namespace vb
