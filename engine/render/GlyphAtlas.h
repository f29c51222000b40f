#pragma once
#include <cstdint>
#include <memory>
#include <optional>

namespace vb {

class Texture2D;

// The interface's glyph images (every font at every size it is rasterised at, the icon font's
// included) in one shared texture, so that texts of different fonts and sizes, the icons and the
// plain panels among them are drawn in one draw where their clips allow. Each image keeps a border
// of one texel that repeats its edges, so that filtering at its edges samples what clamping its own
// texture would.
class GlyphAtlas {
public:
    static constexpr int kSize = 2048;
    struct Place {
        std::shared_ptr<Texture2D> texture;
        int x = 0, y = 0;  // the image's bottom-left texel in the shared texture
    };
    // Copies an RGBA image (rows from the bottom) into the shared texture; nothing when it no longer
    // fits (the font then keeps a texture of its own), while sharing is off, or on a backend that
    // neither draws pixels nor counts draws.
    static std::optional<Place> Add(const uint8_t* rgba, int width, int height);
    // Whether fonts rasterised from now on share the texture (on by default; off to compare).
    static void SetEnabled(bool on);
    static bool enabled();
};

}  // namespace vb
