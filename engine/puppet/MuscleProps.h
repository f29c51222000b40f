#pragma once
#include "engine/core/FieldIO.h"

namespace vb {

// A muscle's own weights, multiplied with the puppet's global ones.
struct MuscleProps {
    // Strength of the joint drive towards the animated local rotation.
    float muscleWeight = 1;
    // Pull of the body towards the animated world position.
    float pinWeight = 1;
    // How far the shown bone follows the body instead of the animation.
    float mappingWeight = 1;

    void Serialize(FieldIO& io) {
        io("muscleWeight", muscleWeight);
        io("pinWeight", pinWeight);
        io("mappingWeight", mappingWeight);
    }
};

}  // namespace vb
