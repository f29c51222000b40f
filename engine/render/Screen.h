#pragma once

namespace vb {

// The size of what the game draws to: the window, the offscreen surface, or (headless) a 720x1280
// portrait phone-like default, so that layout code sees the same numbers in every mode.
class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr float kDefaultDpi = 320.0f;

    static int width();
    static int height();
    static float dpi();
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    // Set by the renderer from the window or offscreen size; tests may set it headless.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi);
    // Back to the headless default.
    static void Reset();
};

}  // namespace vb
