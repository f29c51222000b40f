#pragma once

namespace vb {
class RectTransform;
}

namespace Pellow {

// The on-screen keyboard. The desktop has none, so its height is 0 (what a phone's query answers when
// it fails).
class MobileUtilities {
public:
    static int GetNativeKeyboardHeight(bool includeInput);
    // The height over the display's, clamped to 0..1.
    static float GetKeyboardHeightRatio(bool includeInput);
    // The height in the rectangle's units, truncated.
    static int GetRelativeKeyboardHeight(const vb::RectTransform* rect, bool includeInput);
};

}  // namespace Pellow
