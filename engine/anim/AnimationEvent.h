#pragma once
#include <string>

#include "engine/core/FieldIO.h"

namespace vb {

// A named moment of a clip; the animator calls the listeners of that name when playback passes it.
struct AnimationEvent {
    float time = 0;
    std::string name;

    void Serialize(FieldIO& io) {
        io("time", time);
        io("name", name);
    }
};

}  // namespace vb
