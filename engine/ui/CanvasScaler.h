#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"

namespace vb {

// How big interface units are on the screen. ScaleWithScreenSize fits a reference resolution (the
// game's 1080x1920 portrait) by width, by height or between them: the scale is blended in log space,
// scale = 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight), so 0.5 treats a screen twice as
// wide and half as high like the reference.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    void Serialize(FieldIO& io) override;

    // Interface units to screen pixels for a screen (or camera rectangle) of that size.
    float ComputeScaleFactor(Vector2 screenSize) const;

    ScaleMode uiScaleMode() const { return _mode; }
    void SetUiScaleMode(ScaleMode m) { _mode = m; }
    Vector2 referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 r) { _referenceResolution = r; }
    ScreenMatchMode screenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode m) { _matchMode = m; }
    float matchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = m; }
    float scaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float s) { _scaleFactor = s; }

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    Vector2 _referenceResolution{1080, 1920};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0.5f;
    float _scaleFactor = 1.0f;
};

VB_ENUM_NAMES(CanvasScaler::ScaleMode, {CanvasScaler::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {CanvasScaler::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
VB_ENUM_NAMES(CanvasScaler::ScreenMatchMode, {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
              {CanvasScaler::ScreenMatchMode::Expand, "Expand"}, {CanvasScaler::ScreenMatchMode::Shrink, "Shrink"})

}  // namespace vb
