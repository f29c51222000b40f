#include "engine/ui/UIRenderer.h"

#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace vb {

void UIRenderer::Render() { DrawCanvases(); }

void UIRenderer::DrawCanvases() {
    auto canvases = Canvas::SortedRootCanvases();
    for (Canvas* canvas : canvases) canvas->UpdateCanvas();
    // A backend that draws no pixels (headless) gets no sprites: the layout above is what game code
    // can see of the interface, as the 3D pass still culls and collects without drawing.
    if (!Renderer::drawsPixels()) return;
    for (Canvas* canvas : canvases) {
        UIDrawContext ctx;
        ctx.batch = &canvas->batch();
        ctx.targetHeight = canvas->targetHeight();
        ctx.order = canvas->sortingOrder();
        ctx.scaleFactor = canvas->scaleFactor();
        for (const Canvas::Item& item : canvas->CollectItems()) {
            if (!item.visible || item.alpha <= 0) continue;
            ctx.alpha = item.alpha;
            if (item.clipped) ctx.batch->PushClip(ctx.ToTarget(item.clip));
            item.graphic->Draw(ctx);
            if (item.clipped) ctx.batch->PopClip();
        }
    }
}

}  // namespace vb
