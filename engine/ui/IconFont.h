#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class Font;

// The interface's pictures, drawn as glyphs of an icon font (Font Awesome 4, Debian's
// fonts-font-awesome; data/fonts/fontawesome-webfont.ttf overrides it) and named by what they show.
// A Text with an icon name draws that picture in its colour, at its size, through the same path as
// every other text:
//   {"type": "Text", "icon": "coin", "fontSize": 48, "alignment": "MiddleCenter", "color": [1, 0.8, 0.2, 1]}
// Names: see Names(); screens add a picture by adding its name and code point to the table.
class IconFont {
public:
    // The icon's code point in the font; 0 for a name that is not in the table.
    static uint32_t Codepoint(std::string_view name);
    // The icon as UTF-8 text; empty for a name that is not in the table.
    static std::string Glyph(std::string_view name);
    static bool Has(std::string_view name) { return Codepoint(name) != 0; }
    // The icon for a sprite name of the game's data ("icon_coin" is "coin"): the name without its
    // "icon_" prefix when the table has it; empty otherwise.
    static std::string ForSprite(std::string_view spriteName);
    static std::vector<std::string> Names();

    // The font file found (empty when there is none: the icons then draw nothing and an error is
    // logged once).
    static const std::string& Path();
    // The icon glyphs rasterised at the atlas height that suits the pixel size (as Font::Default
    // chooses it), cached per height; nothing without the font file.
    static std::shared_ptr<Font> AtSize(float pixelHeight);
    // The font icons are measured with (one size; widths scale with the size); nothing without the file.
    static const Font* Measure();
};

}  // namespace vb
