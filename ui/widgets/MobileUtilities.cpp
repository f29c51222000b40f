/*
 * Converts the keyboard height, a constant 0 here, into a fraction of the screen's height or into
 * a rectangle's units.
 */
#include "ui/widgets/MobileUtilities.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

int MobileUtilities::GetNativeKeyboardHeight(bool) { return 0; }

float MobileUtilities::GetKeyboardHeightRatio(bool includeInput) {
    const int display = vb::Screen::height();
    if (display <= 0) return 0;
    return std::clamp(static_cast<float>(GetNativeKeyboardHeight(includeInput)) / static_cast<float>(display), 0.0f, 1.0f);
}

int MobileUtilities::GetRelativeKeyboardHeight(const vb::RectTransform* rect, bool includeInput) {
    if (!rect || rect->rect().height <= 0) return 0;
    // Pixels per unit: a screen 1920 high over a rectangle 960 high gives 2, so 500 pixels would
    // come to 250 units.
    const float screenPerUnit = static_cast<float>(vb::Screen::height()) / rect->rect().height;
    return static_cast<int>(static_cast<float>(GetNativeKeyboardHeight(includeInput)) / screenPerUnit);
}

}  // namespace Pellow
