/*
 * Gives nine screen anchors fixed numbers and a text name each.
 */
#pragma once
#include "engine/core/EnumNames.h"

namespace Brightloop {

// Where on the screen a banner or a medium rectangle sits.
enum class BLAdPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    // The middle row starts with its centre, unlike the others, so a column cannot be computed as
    // value % 3: CenterLeft is 4 and would give 1, the centre column.
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};
VB_ENUM_NAMES(BLAdPosition, {BLAdPosition::TopLeft, "TopLeft"}, {BLAdPosition::TopCenter, "TopCenter"},
              {BLAdPosition::TopRight, "TopRight"}, {BLAdPosition::Centered, "Centered"},
              {BLAdPosition::CenterLeft, "CenterLeft"}, {BLAdPosition::CenterRight, "CenterRight"},
              {BLAdPosition::BottomLeft, "BottomLeft"}, {BLAdPosition::BottomCenter, "BottomCenter"},
              {BLAdPosition::BottomRight, "BottomRight"})

}  // namespace Brightloop
