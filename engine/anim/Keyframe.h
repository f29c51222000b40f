#pragma once
#include "engine/core/FieldIO.h"

namespace vb {

// One key of an AnimationCurve: a value at a time, with the slopes the curve leaves and enters it by.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    void Serialize(FieldIO& io) {
        io("time", time);
        io("value", value);
        io("inTangent", inTangent);
        io("outTangent", outTangent);
    }
};

}  // namespace vb
