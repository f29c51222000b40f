#pragma once
#include "engine/core/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/Sprite.h"

namespace vb {

class Texture;

// A sprite (or a plain colour without one) filling the rectangle: stretched (Simple), with its border
// kept (Sliced), or partly drawn by fillAmount (Filled: from one side, or a clockwise or
// counter-clockwise sweep around the centre).
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum class Origin { Start = 0, End = 1, Third = 2, Fourth = 3 };

    void Serialize(FieldIO& io) override;
    void Draw(UIDrawContext& context) override;

    const Sprite& sprite() const { return _sprite; }
    void SetSprite(const Sprite& s) { _sprite = s; }
    Type type() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    int fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int o) { _fillOrigin = o; }
    bool fillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool c) { _fillClockwise = c; }
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float f) { _fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool p) { _preserveAspect = p; }
    float pixelsPerUnitMultiplier() const { return _ppuMultiplier; }
    void SetPixelsPerUnitMultiplier(float m) { _ppuMultiplier = m; }

    // The sprite's size in interface units.
    float preferredWidth() const override;
    float preferredHeight() const override;

    // The polygon a radial fill covers, as triangles of points in the rectangle (for tests and drawing).
    static std::vector<Vector2> RadialFan(const Rect& r, float amount, int origin, bool clockwise);

private:
    Sprite _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.0f;
    bool _preserveAspect = false;
    float _ppuMultiplier = 1.0f;
};

VB_ENUM_NAMES(Image::Type, {Image::Type::Simple, "Simple"}, {Image::Type::Sliced, "Sliced"}, {Image::Type::Filled, "Filled"})
VB_ENUM_NAMES(Image::FillMethod, {Image::FillMethod::Horizontal, "Horizontal"},
              {Image::FillMethod::Vertical, "Vertical"}, {Image::FillMethod::Radial360, "Radial360"})

}  // namespace vb
