/*
 * Answers visibility questions by projecting bounds into a camera's view. VisibleFromCamera tests
 * a renderer's world bounds against the frustum planes, while BoundsOverlap compares two viewport
 * boxes that GetScreenRectFromBounds builds from the eight corners of each mesh's local bounds.
 */
#include "rendering/cameras/CameraUtility.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderComponent.h"

namespace Pellow {

// A default box starts at zero and would keep the origin inside; a box meant to fit its points
// alone has to start inverted, with its minimum above its maximum.
void CameraUtility::MinMax3D::AddPoint(const vb::Vector3& p) {
    xMin = std::min(xMin, p.x);
    xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y);
    yMax = std::max(yMax, p.y);
    zMin = std::min(zMin, p.z);
    zMax = std::max(zMax, p.z);
}

const std::array<vb::Vector3, 8>& CameraUtility::CubeCornerOffsets() {
    static const std::array<vb::Vector3, 8> corners{{{1, 1, 1},
                                                     {-1, 1, 1},
                                                     {-1, -1, 1},
                                                     {-1, -1, -1},
                                                     {-1, 1, -1},
                                                     {1, -1, -1},
                                                     {1, 1, -1},
                                                     {1, -1, 1}}};
    return corners;
}

bool CameraUtility::VisibleFromCamera(const vb::RenderComponent& renderer, const vb::Camera& camera) {
    return vb::GeometryUtility::TestPlanesAABB(camera.CalculateFrustumPlanes(), renderer.worldBounds());
}

// Edges that just touch count as overlap: x ranges 0.2 to 0.5 and 0.5 to 0.8 pass. Depth is
// strict, so the far box must reach past the near box's closest corner.
bool CameraUtility::BoundsOverlap(const vb::MeshFilter& nearObject, const vb::MeshFilter& farObject,
                                  const vb::Camera& camera) {
    MinMax3D n = GetScreenRectFromBounds(nearObject, camera);
    MinMax3D f = GetScreenRectFromBounds(farObject, camera);
    return f.xMax >= n.xMin && f.xMin <= n.xMax && f.yMax >= n.yMin && f.yMin <= n.yMax && f.zMax > n.zMin;
}

CameraUtility::MinMax3D CameraUtility::GetScreenRectFromBounds(const vb::MeshFilter& meshFilter,
                                                               const vb::Camera& camera) {
    // Starts inverted, so that the first corner replaces both limits.
    MinMax3D r(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
    if (!meshFilter.mesh()) return MinMax3D();
    const vb::Bounds& local = meshFilter.mesh()->bounds();
    const vb::Transform* t = meshFilter.transform();
    bool anyInFront = false;
    for (const vb::Vector3& k : CubeCornerOffsets()) {
        vb::Vector3 v = camera.WorldToViewportPoint(t->TransformPoint(local.center() + vb::Vector3::Scale(local.extents(), k)));
        float x = v.x, y = v.y;
        if (v.z > 0) {
            anyInFront = true;
        } else {
            // Behind the camera the projection mirrors: the corner belongs at the opposite edge.
            x = v.x > 0.5f ? 0.0f : 1.0f;
            // For a corner behind the camera, 0.8 becomes 0 and 0.3 becomes 1. Its z is kept as it
            // is, so zMin can be zero or negative.
            y = v.y > 0.5f ? 0.0f : 1.0f;
        }
        r.xMin = std::min(r.xMin, x);
        r.xMax = std::max(r.xMax, x);
        r.yMin = std::min(r.yMin, y);
        r.yMax = std::max(r.yMax, y);
        r.zMin = std::min(r.zMin, v.z);
        r.zMax = std::max(r.zMax, v.z);
    }
    return anyInFront ? r : MinMax3D();
}

}  // namespace Pellow
