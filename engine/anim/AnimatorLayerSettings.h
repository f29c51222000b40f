#pragma once
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"

namespace vb {

// A layer of an animator as data: its starting weight and the bones it may move (every bone when the
// mask is empty; a bone named in the mask brings its descendants with it).
struct AnimatorLayerSettings {
    std::string name;
    float weight = 1;
    std::vector<std::string> mask;

    void Serialize(FieldIO& io) {
        io("name", name);
        io("weight", weight);
        io("mask", mask);
    }
};

}  // namespace vb
