/*
 * Turns a screen size into a single scale, either the fixed factor or one derived from the
 * screen-to-reference ratio of each axis.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(CanvasScaler);

void CanvasScaler::Serialize(FieldIO& io) {
    io("uiScaleMode", _mode);
    io("referenceResolution", _referenceResolution);
    io("screenMatchMode", _matchMode);
    io("matchWidthOrHeight", _match);
    io("scaleFactor", _scaleFactor);
}

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    // A zero or negative side also falls back to the fixed factor, which keeps the divisions and
    // logarithms below defined.
    if (_mode == ScaleMode::ConstantPixelSize || _referenceResolution.x <= 0 || _referenceResolution.y <= 0 ||
        screen.x <= 0 || screen.y <= 0)
        return _scaleFactor;
    float sx = screen.x / _referenceResolution.x, sy = screen.y / _referenceResolution.y;
    switch (_matchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
        float m = std::clamp(_match, 0.0f, 1.0f);
        // A 2160x1920 screen against 1080x1920 has ratios 2 and 1; m = 0.5 gives 2^0.5, about
        // 1.41, not the linear 1.5.
        return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
    }
    }
}

}  // namespace vb
