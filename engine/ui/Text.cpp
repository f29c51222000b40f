/*
 * Lays out a string or an icon glyph in its rectangle and draws it line by line, with effect
 * copies, bold and caret. Layout works in interface units with a fixed-size measuring font, while
 * drawing asks for a font near the real pixel size and scales its glyphs to the laid-out spans.
 * VisibleLayout feeds Draw: it resolves the font size, lays out at that size, cuts lines that
 * overflow the height, and keeps the answer until its inputs change. The preferred sizes have a
 * cache of their own, built from the plain font size and not the best fit.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Font.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/IconFont.h"
#include "engine/ui/RectTransform.h"

namespace vb {

VB_COMPONENT(Text);

namespace {
// Size asked of the measuring font. It need not match any drawn size, because measurements are
// scaled by size over pixel height.
constexpr float kMeasureSize = 64.0f;
}

// The font is made on the first call and then held, so the returned reference stays good between
// calls.
const Font& Text::MeasureFont() {
    static std::shared_ptr<Font> font = Font::DefaultMetrics(kMeasureSize);
    return *font;
}

std::string Text::Shown() const { return _icon.empty() ? _text : IconFont::Glyph(_icon); }

// A glyph has to be measured with the font it comes from; if the icon font gives none, the text
// font's metrics are used so that layout can still go on.
const Font& Text::Measure() const {
    if (!_icon.empty())
        if (const Font* icons = IconFont::Measure()) return *icons;
    return MeasureFont();
}

void Text::CheckData(std::vector<std::string>& problems) const {
    Graphic::CheckData(problems);
    if (!_icon.empty() && !IconFont::Has(_icon)) problems.push_back("field 'icon': no icon named \"" + _icon + "\"");
}

// The strings are the field names handed to FieldIO. Caret and caches are left out: SetCaret
// supplies the one, and the others are rebuilt from these fields.
void Text::Serialize(FieldIO& io) {
    Graphic::Serialize(io);
    io("text", _text);
    io("icon", _icon);
    io("fontSize", _fontSize);
    io("alignment", _alignment);
    io("richText", _richText);
    io("bestFit", _bestFit);
    io("minSize", _minSize);
    io("maxSize", _maxSize);
    io("horizontalOverflow", _horizontalOverflow);
    io("verticalOverflow", _verticalOverflow);
    io("lineSpacing", _lineSpacing);
    io("effect", _effect);
    io("effectColor", _effectColor);
    io("effectDistance", _effectDistance);
}

// Lays out at the given size without cutting lines to the height, so ResolvedFontSize can try
// sizes with it.
TextLayout::Result Text::LayoutAt(int size) const {
    RectTransform* rt = rectTransform();
    float wrap = (_horizontalOverflow == HorizontalWrapMode::Wrap && rt) ? rt->rect().width : 0.0f;
    // Layout takes a wrap width of 0 as no wrapping, so an empty rectangle needs a tiny positive
    // width to keep Wrap in force; words then break into one character per line.
    if (_horizontalOverflow == HorizontalWrapMode::Wrap && wrap <= 0) wrap = 0.001f;
    return TextLayout::Layout(TextLayout::Parse(Shown(), static_cast<float>(size), RichShown()), wrap, _lineSpacing,
                              Measure());
}

// The 0.01 slack absorbs float rounding, so text that exactly fills the rectangle fits. Width
// matters with wrapping too, since a single character can be wider than the rectangle.
bool Text::Fits(const TextLayout::Result& layout, const Rect& r) const {
    if (layout.height > r.height + 0.01f) return false;
    return layout.width <= r.width + 0.01f;
}

int Text::ResolvedFontSize() const {
    if (!_bestFit) return _fontSize;
    RectTransform* rt = rectTransform();
    if (!rt) return _fontSize;
    Rect r = rt->rect();
    // Puts odd ranges in order: a minimum under 1 becomes 1, and a maximum below the minimum is
    // raised to it, so 20 to 12 is searched as 20 to 20.
    int lo = std::max(1, _minSize), hi = std::max(lo, _maxSize);
    if (Fits(LayoutAt(hi), r)) return hi;
    // The largest size that fits; sizes only grow the text, so halving the range finds it.
    while (lo < hi) {
        // Rounded up so that lo = mid makes progress: with 12 and 13 left, mid is 13. Rounding
        // down would give 12 again and loop forever if 12 fits.
        int mid = (lo + hi + 1) / 2;
        if (Fits(LayoutAt(mid), r)) lo = mid;
        else hi = mid - 1;
    }
    // The minimum is returned even if the text does not fit at that size.
    return lo;
}

// Values follow the declaration order of LayoutInputs. A new setting that affects the lines must
// be added to both, or a stale layout is served. The height of -1 tells a missing rectangle from
// an empty one.
Text::LayoutInputs Text::CurrentLayoutInputs() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    return {_text, _icon, _fontSize, _minSize, _maxSize, _richText, _bestFit, _horizontalOverflow, _verticalOverflow,
            _lineSpacing, r.width, rt ? r.height : -1.0f};
}

TextLayout::Result Text::VisibleLayout() const {
    LayoutInputs inputs = CurrentLayoutInputs();
    // An empty optional differs from any value, so the first call computes as well. Setters need
    // not clear the cache, because the inputs are compared on each call.
    if (_visibleFor != inputs) {
        _visible = ComputeVisibleLayout();
        _visibleFor = std::move(inputs);
    }
    return _visible;
}

TextLayout::Result Text::ComputeVisibleLayout() const {
    TextLayout::Result layout = LayoutAt(ResolvedFontSize());
    RectTransform* rt = rectTransform();
    if (_verticalOverflow == VerticalWrapMode::Truncate && rt) {
        // Keeps leading lines while their heights add up to no more than the rectangle's: at
        // height 50 with lines of 20, two stay and used is 40. If the first line is too tall, none
        // stay.
        float limit = rt->rect().height + 0.01f, used = 0;
        size_t keep = 0;
        while (keep < layout.lines.size() && used + layout.lines[keep].height <= limit) used += layout.lines[keep++].height;
        layout.lines.resize(keep);
        // Draw aligns the block by this height; with the old one, middle and lower text would sit
        // too high, as if the cut lines were still there.
        layout.height = used;
        layout.width = 0;
        for (auto& l : layout.lines) layout.width = std::max(layout.width, l.width);
    }
    return layout;
}

float Text::preferredWidth() const {
    LayoutInputs inputs = CurrentLayoutInputs();
    // Both preferred sizes are refreshed together, under one set of inputs. The width is laid out
    // with wrap 0, the height at the rectangle's current width.
    if (_preferredFor != inputs) {
        _preferredWidth = TextLayout::Layout(TextLayout::Parse(Shown(), static_cast<float>(_fontSize), RichShown()), 0,
                                             _lineSpacing, Measure())
                              .width;
        _preferredHeight = LayoutAt(_fontSize).height;
        _preferredFor = std::move(inputs);
    }
    return _preferredWidth;
}

float Text::preferredHeight() const {
    // Called for its side effect of bringing _preferredHeight up to date.
    preferredWidth();
    return _preferredHeight;
}

void Text::Draw(UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color color = DrawColor(ctx);
    // This also skips the caret and spans with a colour tag of their own.
    if (color.a <= 0) return;
    Rect r = rt->rect();
    Transform* t = transform();
    // Interface units to target pixels along x (scale tweens included).
    Vector3 a = t->TransformPoint({0, 0, 0}), b = t->TransformPoint({1, 0, 0});
    // Floored because the caret widths divide by it and a scale of 0 would give 0.
    float unitsToPixels = std::max(1e-4f, (b - a).magnitude());

    TextLayout::Result layout = VisibleLayout();
    // Alignment shares out the free height: a layout 40 high in a rectangle of 100 starts 30 below
    // the top when middle aligned. A taller layout makes the difference negative, so middle and
    // lower text starts above the top.
    float top = r.yMax() - (r.height - layout.height) * VerticalFraction(_alignment);
    float lineTop = top;
    int byteIndex = 0;  // for the caret
    bool caretDrawn = false;
    for (const TextLayout::Line& line : layout.lines) {
        float left = r.xMin() + (r.width - line.width) * HorizontalFraction(_alignment);
        float baseline = lineTop - line.ascent;
        for (const TextLayout::Span& span : line.spans) {
            const Font& measure = Measure();
            // Spans of different sizes share the line's baseline, so a span's top comes from its
            // own ascent, not the line's.
            float spanAscent = measure.ascent() * span.style.size / measure.pixelHeight();
            Vector2 topLeft = ctx.ToTarget(t->TransformPoint({left + span.x, baseline + spanAscent, 0}));
            int pixelSize = std::max(4, static_cast<int>(std::lround(span.style.size * unitsToPixels)));
            auto font = _icon.empty() ? Font::Default(static_cast<float>(pixelSize))
                                      : IconFont::AtSize(static_cast<float>(pixelSize));
            Color c = span.style.hasColor ? span.style.color * _tint : color;
            // A colour tag replaces the text's colour but not its fading: context and graphic
            // alpha still apply.
            if (span.style.hasColor) c.a *= ctx.alpha * _color.a;
            if (font) {
                // The atlas may be another size than the text's: the glyphs are scaled to the text's.
                const float scale = static_cast<float>(pixelSize) / font->pixelHeight();
                if (_effect != Effect::None) {
                    // Under the glyphs, in the same draw order: copies in the effect's colour, faded with the text.
                    Color under = _effectColor;
                    under.a *= c.a;
                    const float d = std::max(1.0f, _effectDistance * unitsToPixels);
                    static constexpr float kShadow[][2] = {{1, 1}};
                    static constexpr float kOutline[][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
                    // Takes a pointer to offset pairs so that both tables can be passed; count
                    // must match the table's length.
                    auto draw = [&](const float (*offsets)[2], size_t count) {
                        for (size_t i = 0; i < count; ++i)
                            ctx.batch->DrawText(*font, span.text, {topLeft.x + offsets[i][0] * d, topLeft.y + offsets[i][1] * d},
                                                under, ctx.order, scale);
                    };
                    if (_effect == Effect::Shadow) draw(kShadow, 1);
                    else draw(kOutline, 8);
                }
                ctx.batch->DrawText(*font, span.text, topLeft, c, ctx.order, scale);
                // Bold: the same glyphs again, a hair to the right.
                if (span.style.bold)
                    ctx.batch->DrawText(*font, span.text, {topLeft.x + std::max(1.0f, pixelSize / 18.0f), topLeft.y}, c,
                                        ctx.order, scale);
            }
            int len = static_cast<int>(span.text.size());
            // The first span whose end reaches the caret takes it, so a caret between two spans
            // stands at the end of the earlier one. Spans already passed ended before the caret,
            // which keeps _caret - byteIndex from going negative.
            if (_caret >= 0 && _caretVisible && !caretDrawn && _caret <= byteIndex + len) {
                float cx = left + span.x +
                           measure.MeasureWidth(std::string_view(span.text).substr(0, static_cast<size_t>(_caret - byteIndex))) *
                               span.style.size / measure.pixelHeight();
                // Baseline plus ascent is the line's top, so the caret covers the full line
                // height. Dividing by unitsToPixels keeps it four target pixels wide at any
                // ordinary scale.
                Rect caret{cx, baseline - line.height + line.ascent, 2.0f / unitsToPixels * 2.0f, line.height};
                Vector2 tl = ctx.ToTarget(t->TransformPoint({caret.x, caret.yMax(), 0}));
                Vector2 br = ctx.ToTarget(t->TransformPoint({caret.xMax(), caret.yMin(), 0}));
                ctx.batch->Draw(Texture2D::white().get(), Rect::MinMaxRect(tl.x, tl.y, br.x, br.y), {0, 0, 1, 1}, color, ctx.order);
                caretDrawn = true;
            }
            byteIndex += len;
        }
        lineTop -= line.height;
    }
    if (_caret >= 0 && _caretVisible && !caretDrawn) {
        // Empty text: the caret at the aligned start.
        float h = MeasureFont().lineHeight() * static_cast<float>(_fontSize) / MeasureFont().pixelHeight();
        float x = r.xMin() + r.width * HorizontalFraction(_alignment);
        float y = r.yMax() - (r.height - h) * VerticalFraction(_alignment);
        Vector2 tl = ctx.ToTarget(t->TransformPoint({x, y, 0}));
        Vector2 br = ctx.ToTarget(t->TransformPoint({x + 4.0f / unitsToPixels, y - h, 0}));
        ctx.batch->Draw(Texture2D::white().get(), Rect::MinMaxRect(tl.x, tl.y, br.x, br.y), {0, 0, 1, 1}, color, ctx.order);
    }
}

}  // namespace vb
