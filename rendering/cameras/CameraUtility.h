#pragma once
#include <array>

#include "engine/math/Vector3.h"

namespace vb {
class Camera;
class MeshFilter;
class RenderComponent;
}  // namespace vb

namespace Pellow {

// Visibility tests for portal rendering: whether a renderer is in a camera's view, and whether a far
// portal screen can be seen behind a near one.
class CameraUtility {
public:
    // A box on screen: x and y in viewport units, z the distance in front of the camera.
    struct MinMax3D {
        float xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
        MinMax3D() = default;
        MinMax3D(float min, float max) : xMin(min), xMax(max), yMin(min), yMax(max), zMin(min), zMax(max) {}
        void AddPoint(const vb::Vector3& p);
    };

    // The corners of the unit cube, in the order the screen rectangle walks them.
    static const std::array<vb::Vector3, 8>& CubeCornerOffsets();

    static bool VisibleFromCamera(const vb::RenderComponent& renderer, const vb::Camera& camera);
    // The screens' rectangles overlap on both axes and the far one reaches beyond the near one's front.
    static bool BoundsOverlap(const vb::MeshFilter& nearObject, const vb::MeshFilter& farObject,
                              const vb::Camera& camera);
    // The viewport rectangle of the mesh's local bounds. Corners on or behind the camera count at the
    // opposite edge; with every corner behind, all zero.
    static MinMax3D GetScreenRectFromBounds(const vb::MeshFilter& meshFilter, const vb::Camera& camera);
};

}  // namespace Pellow
