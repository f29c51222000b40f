#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Rect.h"

namespace vb {

class Camera;
class Graphic;
class RectTransform;
class SpriteBatch;

// The root of an interface tree. A screen-space overlay covers the screen; a camera-space canvas
// covers its camera's rectangle and is drawn into that camera's image (over the screen when it has no
// camera). In both, interface world space is target pixels from the bottom-left corner (y up), divided
// into interface units by the CanvasScaler on the same object. Canvases draw in sortingOrder, then
// hierarchy order; later ones are on top and get pointers first.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    // One graphic to draw or hit, with what its ancestors do to it.
    struct Item {
        Graphic* graphic = nullptr;
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        bool visible = true;  // false: a mask's hidden graphic (hit, not drawn)
        bool clipped = false;
        Rect clip;  // world rectangle (y up) that masks above the graphic leave visible
    };

    Canvas();
    ~Canvas() override;
    void Awake() override;
    void Serialize(FieldIO& io) override;

    RenderMode renderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode m) { _renderMode = m; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int o) { _sortingOrder = o; }
    Camera* worldCamera() const { return _worldCamera.get(); }
    void SetWorldCamera(Camera* c) { _worldCamera = c; }
    float planeDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }

    // No canvas above it.
    bool isRootCanvas() const;
    // Interface units to pixels (from the CanvasScaler; 1 without one).
    float scaleFactor() const { return _scale; }
    // The pixels the canvas covers (y up from the target's bottom-left) and the target's height.
    Rect pixelRect() const;
    float targetHeight() const;
    // The batch it draws into: the camera's overlay for a camera canvas with one, else the screen's.
    SpriteBatch& batch() const;

    // Places the root over its target, lays out every layout group below it, and places the active
    // rectangles below it: all of them after any rectangle, parent or activation changed, else only
    // those whose transforms moved. An inactive rectangle is placed again when it is enabled.
    void UpdateCanvas();
    // Graphics in drawing order (active, enabled), with groups and masks applied.
    std::vector<Item> CollectItems() const;

    // Root canvases, bottom to top (sortingOrder, then hierarchy order), each updated.
    static std::vector<Canvas*> SortedRootCanvases();
    // Lays out every root canvas (what the event system and the drawing pass do each frame).
    static void ForceUpdateCanvases();

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    Ref<Camera> _worldCamera;
    float _planeDistance = 100.0f;
    float _scale = 1.0f;
    // The active rectangles below the root in placing order (parents first) as the last whole placing
    // found them, and the layout, hierarchy and activation versions it was done at.
    std::vector<RectTransform*> _placed;
    uint64_t _placedLayoutVersion = ~0ull;
    uint64_t _placedHierarchyVersion = ~0ull;
    uint64_t _placedActivationVersion = ~0ull;
};

VB_ENUM_NAMES(Canvas::RenderMode, {Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
              {Canvas::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"})

}  // namespace vb
