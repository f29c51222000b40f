/*
 * Keeps one process-wide width, height and density, starting at the defaults that Reset brings
 * back.
 */
#include "engine/render/Screen.h"

namespace vb {

namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
float gDpi = Screen::kDefaultDpi;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }
float Screen::dpi() { return gDpi; }
void Screen::SetSize(int width, int height) {
    // A zero or negative side becomes 1, so aspect() never divides by zero.
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}
void Screen::SetDpi(float dpi) { gDpi = dpi; }
void Screen::Reset() {
    gWidth = kDefaultWidth;
    gHeight = kDefaultHeight;
    gDpi = kDefaultDpi;
}

}  // namespace vb
