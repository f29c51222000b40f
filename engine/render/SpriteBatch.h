#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Rect.h"

namespace vb {

class Font;
class Texture;

// One screen-space quad. Corners run top-left, top-right, bottom-right, bottom-left, in pixels of
// the target with the origin at its top-left corner and y growing downward.
struct SpriteQuad {
    Vector2 corners[4];
    Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // textures have row 0 at the bottom
    Color colors[4] = {Color::white(), Color::white(), Color::white(), Color::white()};

    // An axis-aligned quad; uv is the texture rectangle in 0..1 with y up (Rect(0,0,1,1) = all of it).
    static SpriteQuad FromRect(const Rect& rect, const Rect& uv = Rect(0, 0, 1, 1), const Color& color = Color::white());
};

// Screen-space textured, coloured quads for the UI and overlays, collected during the frame and drawn
// in one go: sorted by `order` (stable, so equal orders keep submission order), then batched by texture
// and clip rectangle. Sampled colour = texture x vertex colour; a null texture is plain white.
//
// SpriteBatch::Overlay() is drawn by the renderer over the screen after every camera, every frame, and
// is then cleared. Other batches can be drawn into a camera's image after it draws (Camera::SetOverlay).
// Textures must stay alive until the batch is drawn. Everything here works headless (null backend):
// the quads are collected and can be inspected with items().
class SpriteBatch {
public:
    struct Item {
        const Texture* texture = nullptr;
        SpriteQuad quad;
        int order = 0;
        bool clipped = false;
        Rect clip;              // screen pixels, top-left origin; only when clipped
        float grayscale = 0.0f;  // 0 = colour as sampled, 1 = fully desaturated
    };

    // The batch drawn over the screen after all cameras each frame.
    static SpriteBatch& Overlay();

    void Draw(const Texture* texture, const Rect& rect, const Rect& uv = Rect(0, 0, 1, 1),
              const Color& color = Color::white(), int order = 0);
    void DrawQuad(const Texture* texture, const SpriteQuad& quad, int order = 0);
    // Text with its first line's top at topLeft.y (see Font::LayoutText).
    void DrawText(const Font& font, std::string_view utf8, Vector2 topLeft, const Color& color, int order = 0,
                  float scale = 1.0f);

    // Clipping applies to quads added while pushed; nested clips intersect.
    void PushClip(const Rect& screenRect);
    void PopClip();
    // Desaturation of the quads added from now on (0..1).
    void SetGrayscale(float amount) { _grayscale = amount; }

    // Quads in submission order.
    const std::vector<Item>& items() const { return _items; }
    // Indices into items() in drawing order: by `order`, then submission, but for two things that
    // leave the picture as it is in fewer draws: a quad moves back to join the latest run of its
    // texture and clip when nothing drawn in between overlaps it, and fully transparent quads are
    // left out.
    std::vector<size_t> DrawOrder() const;
    size_t quadCount() const { return _items.size(); }
    // Whether quads move back to join earlier runs and transparent ones are left out (on by
    // default; off draws every quad in plain order, for comparing what that saves).
    static void SetJoinsRuns(bool on);
    static bool joinsRuns();
    void Clear();

private:
    std::vector<Item> _items;
    std::vector<Rect> _clips;
    float _grayscale = 0.0f;
};

}  // namespace vb
