#pragma once
#include "engine/core/EnumNames.h"
#include "engine/math/Vector2.h"

namespace vb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
VB_ENUM_NAMES(TouchPhase, {TouchPhase::Began, "Began"}, {TouchPhase::Moved, "Moved"},
              {TouchPhase::Stationary, "Stationary"}, {TouchPhase::Ended, "Ended"}, {TouchPhase::Canceled, "Canceled"})

// One finger on the screen during one frame. Positions are screen pixels, origin at the bottom-left
// corner, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame (zero in the frame the touch began).
    Vector2 deltaPosition;
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;

    bool operator==(const Touch& o) const {
        return fingerId == o.fingerId && position == o.position && deltaPosition == o.deltaPosition && phase == o.phase;
    }
};

}  // namespace vb
