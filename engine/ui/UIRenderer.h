#pragma once
#include "engine/core/EngineModule.h"

namespace vb {

// The interface drawing pass (Render phase). It runs before the Renderer (Order 1000), which draws
// the cameras and then the sprite batches this pass fills: screen-space canvases go into the screen
// overlay, camera-space ones into their camera's overlay batch when it has one. Canvases draw in
// sortingOrder, then hierarchy order; masks clip, CanvasGroup alpha fades.
// Add it once at start-up: Engine::Module<UIRenderer>().
class UIRenderer : public EngineModule {
public:
    int Order() const override { return 900; }
    void Render() override;

    // Lays out and draws every canvas now (what Render does); on a backend that draws no pixels it
    // only lays them out.
    static void DrawCanvases();
};

}  // namespace vb
