#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

// Divisors of the screen height for the high, medium and low render-texture heights at one quality level.
struct RTQualityScalingFactor {
    int HighScalingFactor = 0;
    int MediumScalingFactor = 0;
    int LowScalingFactor = 0;

    void Serialize(vb::FieldIO& io) {
        io("HighScalingFactor", HighScalingFactor);
        io("MediumScalingFactor", MediumScalingFactor);
        io("LowScalingFactor", LowScalingFactor);
    }
};

}  // namespace Pellow
