#pragma once
#include "engine/math/Vector3.h"

namespace vb {
class Camera;
class Canvas;
}  // namespace vb

namespace Pellow {

// Points on the interface canvas, relative to its centre, in canvas units.
class CanvasPositioningExtensions {
public:
    static vb::Vector3 ViewportToCanvasPosition(const vb::Canvas* canvas, const vb::Vector3& viewport);
    // Through the camera's viewport; without a camera the point is taken as a screen point (an overlay
    // canvas's world space).
    static vb::Vector3 WorldToCanvasPosition(const vb::Camera* camera, const vb::Canvas* canvas, const vb::Vector3& world);
    static vb::Vector3 ScreenToCanvasPosition(const vb::Canvas* canvas, const vb::Vector3& screen);
};

}  // namespace Pellow
