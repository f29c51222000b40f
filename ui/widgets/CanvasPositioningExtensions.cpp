/*
 * Turns viewport, screen and world points into offsets from the canvas centre. Screen and world
 * points are first brought to viewport fractions, then share one scaling by the canvas's size.
 */
#include "ui/widgets/CanvasPositioningExtensions.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

vb::Vector3 CanvasPositioningExtensions::ViewportToCanvasPosition(const vb::Canvas* canvas, const vb::Vector3& v) {
    vb::RectTransform* r = canvas ? canvas->GetComponent<vb::RectTransform>() : nullptr;
    vb::Vector2 size = r ? r->sizeDelta() : vb::Vector2();
    // Viewport 0.5 is the centre: on a canvas 800 wide, x = 1 gives 400 and x = 0 gives -400.
    return {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y, 0};
}

vb::Vector3 CanvasPositioningExtensions::WorldToCanvasPosition(const vb::Camera* camera, const vb::Canvas* canvas,
                                                               const vb::Vector3& world) {
    if (!camera) return ScreenToCanvasPosition(canvas, world);
    return ViewportToCanvasPosition(canvas, camera->WorldToViewportPoint(world));
}

vb::Vector3 CanvasPositioningExtensions::ScreenToCanvasPosition(const vb::Canvas* canvas, const vb::Vector3& s) {
    // The casts keep the division fractional; the point's depth is dropped.
    vb::Vector3 viewport{s.x / static_cast<float>(vb::Screen::width()), s.y / static_cast<float>(vb::Screen::height()), 0};
    return ViewportToCanvasPosition(canvas, viewport);
}

}  // namespace Pellow
