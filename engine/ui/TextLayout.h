#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace vb {

class Font;

// Breaks styled text into lines. Sizes are interface units; widths are measured with one font and
// scaled linearly with the size (TrueType outlines scale exactly; the drawing font is rasterised at
// the pixel size of the screen).
class TextLayout {
public:
    struct Style {
        bool hasColor = false;
        Color color;
        bool bold = false;
        float size = 14;
        bool operator==(const Style& o) const {
            return hasColor == o.hasColor && (!hasColor || color == o.color) && bold == o.bold && size == o.size;
        }
    };
    struct Run {
        std::string text;
        Style style;
    };
    struct Span {
        std::string text;
        Style style;
        float x = 0;
        float width = 0;
    };
    struct Line {
        std::vector<Span> spans;
        float width = 0;
        float ascent = 0;  // of the tallest span
        float height = 0;  // line advance (tallest span x line spacing)
    };
    struct Result {
        std::vector<Line> lines;
        float width = 0;
        float height = 0;
    };

    // The rich-text subset: <color=#rrggbb> or <color=#rrggbbaa> ... </color>, <b> ... </b>,
    // <size=n> ... </size> and <i> ... </i> (read, drawn upright). Anything else, or everything when
    // rich is false, is plain text.
    static std::vector<Run> Parse(std::string_view text, float size, bool rich);
    // Lays the runs out; wrapWidth <= 0 keeps each paragraph on one line. Words longer than the width
    // are broken between characters.
    static Result Layout(const std::vector<Run>& runs, float wrapWidth, float lineSpacing, const Font& measure);
    // The text without tags (what Parse keeps).
    static std::string PlainText(std::string_view text, bool rich);
};

}  // namespace vb
