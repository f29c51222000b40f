#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace vb {

namespace {

// Shelves from the bottom: images side by side on a shelf as tall as its tallest, in the order they come.
struct Shared {
    std::shared_ptr<Texture2D> texture;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
    bool enabled = true;
};
Shared& S() {
    static Shared* s = new Shared;  // fonts in static caches outlive everything
    return *s;
}

}  // namespace

void GlyphAtlas::SetEnabled(bool on) { S().enabled = on; }
bool GlyphAtlas::enabled() { return S().enabled; }

std::optional<GlyphAtlas::Place> GlyphAtlas::Add(const uint8_t* rgba, int width, int height) {
    Shared& s = S();
    const int cellWidth = width + 2, cellHeight = height + 2;  // with its border
    if (!s.enabled || width <= 0 || height <= 0 || cellWidth > kSize || cellHeight > kSize) return std::nullopt;
    // Sharing saves draws; where nothing is drawn (headless, unless draws are counted) the fonts keep
    // their own small textures rather than the shared texture's 16 MB.
    if (!Renderer::drawsPixels() && !Renderer::drawListsWithoutPixels()) return std::nullopt;
    if (s.cursorX + cellWidth > kSize) {
        s.shelfY += s.shelfHeight;
        s.shelfHeight = 0;
        s.cursorX = 0;
    }
    if (s.shelfY + cellHeight > kSize) return std::nullopt;
    if (!s.texture) {
        s.texture = std::make_shared<Texture2D>(kSize, kSize);
        s.texture->SetName("interface glyphs");
        s.texture->SetWrapMode(TextureWrapMode::Clamp);
    }
    std::vector<uint8_t>& pixels = s.texture->EditPixels32();
    const int x0 = s.cursorX + 1, y0 = s.shelfY + 1;
    // Each row of the cell: the image's row (the nearest one in the border), its ends repeated.
    for (int row = -1; row <= height; ++row) {
        const int from = std::clamp(row, 0, height - 1);
        const uint8_t* src = rgba + static_cast<size_t>(from) * width * 4;
        uint8_t* dst = &pixels[(static_cast<size_t>(y0 + row) * kSize + x0) * 4];
        std::memcpy(dst, src, static_cast<size_t>(width) * 4);
        std::memcpy(dst - 4, src, 4);
        std::memcpy(dst + static_cast<size_t>(width) * 4, src + static_cast<size_t>(width - 1) * 4, 4);
    }
    s.texture->Apply();
    s.cursorX += cellWidth;
    s.shelfHeight = std::max(s.shelfHeight, cellHeight);
    return Place{s.texture, x0, y0};
}

}  // namespace vb
