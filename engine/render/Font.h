#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Rect.h"

namespace vb {

class SpriteBatch;
class Texture2D;

// One laid-out glyph: where to draw it (pixels, top-left origin, y down) and which part of the atlas.
struct GlyphQuad {
    uint32_t codepoint = 0;
    Rect rect;
    Rect uv;  // in the atlas, 0..1 with y up (as SpriteQuad::FromRect takes it)
};

// A TrueType font rasterised by stb_truetype at one pixel size into a glyph atlas (white with the
// coverage in alpha), kept in the interface's shared texture while it has room (GlyphAtlas).
// Covers Latin (with Latin-1 and Extended-A/B), Greek and Cyrillic; other characters show as '?'. The
// default font adds a set of emoji (the smileys, hand gestures and a few more), from a second face for
// those DejaVu lacks (data/fonts/VelbrookEmoji.ttf).
// Text is UTF-8; '\n' starts a new line. Works headless.
class Font {
public:
    // Nothing (and an error logged) when the file is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight);
    // Only the glyphs of these code point ranges (first and last included), e.g. an icon font's
    // private-use block.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight,
                                      const std::vector<std::pair<uint32_t, uint32_t>>& ranges);
    // The font with the emoji of Default: its own glyphs where it has them, else the emoji face's, drawn
    // at the font's em size so that they stand as tall as its text. Without a usable emoji face (an
    // error logged once per file) it is what Load gives.
    static std::shared_ptr<Font> LoadWithEmoji(const std::string& path, const std::string& emojiPath, float pixelHeight);
    static std::shared_ptr<Font> LoadMetricsWithEmoji(const std::string& path, const std::string& emojiPath,
                                                      float pixelHeight);
    // DejaVu Sans (data/fonts, else the system copy) with the emoji at the size; cached per size.
    static std::shared_ptr<Font> Default(float pixelHeight);
    // The same font's metrics only, for measuring: no atlas is rasterised (atlas() is null), and widths,
    // heights and glyph coverage are what Default gives at that size.
    static std::shared_ptr<Font> DefaultMetrics(float pixelHeight);
    static std::shared_ptr<Font> LoadMetrics(const std::string& path, float pixelHeight);
    static std::shared_ptr<Font> LoadMetrics(const std::string& path, float pixelHeight,
                                             const std::vector<std::pair<uint32_t, uint32_t>>& ranges);
    // The atlas size Default uses for a wanted pixel height: the smallest of a few fixed sizes that is
    // at least that tall, at most 64 px. Text drawn at another size scales its glyph quads (DrawText's
    // scale), so text whose size animates (a pop, a pulse) never builds atlas after atlas, and large
    // titles do not cost an atlas of tens of megabytes each.
    static float AtlasHeightFor(float pixelHeight);
    ~Font();

    float pixelHeight() const { return _pixelHeight; }
    // Distance from a line's top to its baseline, and from the baseline down to the lowest descender.
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    // Distance between the baselines of two lines.
    float lineHeight() const { return _lineHeight; }

    // Width of the widest line and height of all lines (lines x lineHeight).
    Vector2 MeasureText(std::string_view utf8) const;
    // Horizontal advance of the text on one line (stops at '\n').
    float MeasureWidth(std::string_view utf8) const;
    // Where measuring stands after some text: the advance so far and the last character (kerned against
    // the next). Measuring more text from a pen gives what measuring the whole text at once gives.
    struct Pen {
        float x = 0;
        uint32_t last = 0;
    };
    // Moves the pen over the text on one line (stops at '\n').
    void Advance(Pen& pen, std::string_view utf8) const;
    // Glyph rectangles of the text with its first line's top at topLeft.y and its left at topLeft.x.
    std::vector<GlyphQuad> LayoutText(std::string_view utf8, Vector2 topLeft) const;
    bool HasGlyph(uint32_t codepoint) const;
    const std::shared_ptr<Texture2D>& atlas() const { return _atlas; }

    // Adds the text's glyphs to the batch.
    // `scale` resizes the glyphs about `topLeft` (1: the atlas's own size).
    void DrawText(SpriteBatch& batch, std::string_view utf8, Vector2 topLeft, const Color& color, int order = 0,
                  float scale = 1.0f) const;

    // Decodes one UTF-8 character at text[i] and moves i past it (invalid bytes read as U+FFFD).
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
    struct Glyph {
        Rect atlasRect;  // pixels in the atlas, top-left origin
        Vector2 offset;  // from the pen position on the baseline to the bitmap's top-left
        float advance = 0;
    };
    Font() = default;
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight,
                                      const std::vector<std::pair<uint32_t, uint32_t>>& ranges, bool rasterise,
                                      const std::string& emojiPath = {});
    static std::string DefaultPath();
    static std::string EmojiPath();
    const Glyph* Find(uint32_t codepoint) const;
    const Glyph* FindSlow(uint32_t codepoint) const;
    float Kerning(uint32_t a, uint32_t b) const;
    float LookUpKerning(uint32_t a, uint32_t b) const;

    struct Face;
    std::unique_ptr<Face> _face;
    float _pixelHeight = 0;
    float _ascent = 0, _descent = 0, _lineHeight = 0;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    // Measuring is on the interface's hot path (a chat's rows are measured as they arrive): ASCII glyphs
    // by index, and kerning pairs kept once looked up, since the font's own lookup searches its tables
    // for every pair. Filled as text asks for them (a font is used from the main thread only).
    static constexpr uint32_t kAscii = 128;
    const Glyph* _ascii[kAscii] = {};
    mutable std::vector<float> _asciiKerning;  // kAscii x kAscii, NaN for a pair not looked up yet
    mutable std::unordered_map<uint64_t, float> _otherKerning;
    std::shared_ptr<Texture2D> _atlas;
    // Where the font's own square of glyphs lies in it: the interface's shared texture (GlyphAtlas)
    // from that texel, or a texture of its own.
    bool _sharedAtlas = false;
    int _atlasX = 0, _atlasY = 0, _atlasWidth = 0, _atlasHeight = 0;
};

}  // namespace vb
