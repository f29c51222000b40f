#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace vb {

class Font;

// Text in the rectangle, in DejaVu Sans rasterised at the screen's pixel size. Wraps at the
// rectangle's width (or runs on with horizontal Overflow), drops lines that do not fit (vertical
// Truncate), and with best fit takes the largest size between the minimum and maximum that fits.
// Rich text: <color=#rrggbb>, <b>, <size=n> (see TextLayout). With an icon name set the text is that
// picture of the icon font (IconFont) instead, laid out, sized and coloured as text is.
class Text : public Graphic, public ILayoutElement {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };
    // What is drawn under the glyphs so that the text reads over any picture: nothing, a drop shadow
    // (down and right), or an outline all round.
    enum class Effect { None, Shadow, Outline };

    void Serialize(FieldIO& io) override;
    void Draw(UIDrawContext& context) override;

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    // The picture drawn in place of the text (an IconFont name); empty: the text.
    const std::string& icon() const { return _icon; }
    void SetIcon(std::string name) { _icon = std::move(name); }
    int fontSize() const { return _fontSize; }
    void SetFontSize(int s) { _fontSize = s; }
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor a) { _alignment = a; }
    bool supportRichText() const { return _richText; }
    void SetSupportRichText(bool r) { _richText = r; }
    bool resizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool b) { _bestFit = b; }
    int resizeTextMinSize() const { return _minSize; }
    int resizeTextMaxSize() const { return _maxSize; }
    void SetResizeTextRange(int min, int max) {
        _minSize = min;
        _maxSize = max;
    }
    HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m) { _horizontalOverflow = m; }
    VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m) { _verticalOverflow = m; }
    Effect effect() const { return _effect; }
    void SetEffect(Effect e) { _effect = e; }
    const Color& effectColor() const { return _effectColor; }
    void SetEffectColor(const Color& c) { _effectColor = c; }
    // How far the shadow or outline reaches, in interface units (at least a pixel on screen).
    float effectDistance() const { return _effectDistance; }
    void SetEffectDistance(float d) { _effectDistance = d; }
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }

    // The size drawn (the best fit when on), and the lines shown at that size in the current rectangle.
    int ResolvedFontSize() const;
    TextLayout::Result LayoutAt(int size) const;
    TextLayout::Result VisibleLayout() const;

    // Unwrapped width and wrapped height at the font size.
    float preferredWidth() const override;
    float preferredHeight() const override;

    // Where a text-entry caret stands (byte index into the text; -1: none). Set by InputField.
    void SetCaret(int index, bool visible) {
        _caret = index;
        _caretVisible = visible;
    }

    // The font text is measured with.
    static const Font& MeasureFont();

    // An icon name that the icon font does not have.
    void CheckData(std::vector<std::string>& problems) const override;

private:
    // What is laid out: the text, or the icon's glyph; and the font it is measured with.
    std::string Shown() const;
    bool RichShown() const { return _richText && _icon.empty(); }
    const Font& Measure() const;
    bool Fits(const TextLayout::Result& layout, const Rect& r) const;

    // Everything the visible lines depend on. Laying out is the costly part of drawing text, and
    // almost every text is drawn unchanged frame after frame, so the last answer is kept.
    struct LayoutInputs {
        std::string text, icon;
        int fontSize, minSize, maxSize;
        bool richText, bestFit;
        HorizontalWrapMode horizontal;
        VerticalWrapMode vertical;
        float lineSpacing, width, height;
        bool operator==(const LayoutInputs&) const = default;
    };
    LayoutInputs CurrentLayoutInputs() const;
    TextLayout::Result ComputeVisibleLayout() const;
    mutable std::optional<LayoutInputs> _visibleFor, _preferredFor;
    mutable TextLayout::Result _visible;
    mutable float _preferredWidth = 0, _preferredHeight = 0;

    std::string _text;
    std::string _icon;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    bool _bestFit = false;
    int _minSize = 10, _maxSize = 40;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    float _lineSpacing = 1.0f;
    Effect _effect = Effect::None;
    Color _effectColor{0, 0, 0, 0.85f};
    float _effectDistance = 3.0f;
    int _caret = -1;
    bool _caretVisible = false;
};

VB_ENUM_NAMES(Text::HorizontalWrapMode, {Text::HorizontalWrapMode::Wrap, "Wrap"}, {Text::HorizontalWrapMode::Overflow, "Overflow"})
VB_ENUM_NAMES(Text::Effect, {Text::Effect::None, "None"}, {Text::Effect::Shadow, "Shadow"}, {Text::Effect::Outline, "Outline"})
VB_ENUM_NAMES(Text::VerticalWrapMode, {Text::VerticalWrapMode::Truncate, "Truncate"}, {Text::VerticalWrapMode::Overflow, "Overflow"})

}  // namespace vb
