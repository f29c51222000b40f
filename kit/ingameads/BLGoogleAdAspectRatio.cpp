/*
 * Turns a ratio type into whole-number width and height parts, then uses them to work out one side
 * of a rectangle from the other.
 */
#include "kit/ingameads/BLGoogleAdAspectRatio.h"

namespace Brightloop {

BLGoogleAdAspectRatio::BLGoogleAdAspectRatio(Type t) : type(t) {
    // Rows are indexed by the enum's value, so their order must follow the numbering in the
    // header.
    static constexpr int table[10][2] = {{6, 5}, {1, 2}, {1, 1}, {32, 5}, {16, 5}, {364, 45}, {4, 5}, {97, 25}, {19, 10}, {39, 5}};
    int i = static_cast<int>(t);
    if (i < 0 || i > 9) return;
    widthRatio = table[i][0];
    heightRatio = table[i][1];
}

float BLGoogleAdAspectRatio::GetWidthFromHeight(float height) const {
    // For 32x5 and a height of 50 this gives 32 * 50 / 5 = 320; a zero part returns 0 instead of
    // dividing by it.
    return heightRatio ? static_cast<float>(widthRatio) * height / static_cast<float>(heightRatio) : 0.0f;
}

float BLGoogleAdAspectRatio::GetHeightFromWidth(float width) const {
    return widthRatio ? static_cast<float>(heightRatio) * width / static_cast<float>(widthRatio) : 0.0f;
}

}  // namespace Brightloop
