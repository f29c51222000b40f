#pragma once
#include "engine/tween/Ease.h"

namespace vb {

// The easing curves: 0 at t = 0, 1 at t = 1 (Back and Elastic leave 0..1 between).
class Easing {
public:
    static constexpr float kDefaultOvershoot = 1.70158f;

    // `overshootOrAmplitude`: Back's overshoot, Elastic's amplitude (below 1 counts as 1);
    // `period`: Elastic's period (0: 0.3, or 0.45 for InOutElastic). Unset evaluates as Linear.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
};

}  // namespace vb
