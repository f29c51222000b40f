#pragma once
#include <map>
#include <string>

#include "engine/core/FieldIO.h"

namespace vb {

// A named set of mixer parameters (bus volumes "<Bus>Volume", linear 0..1) that the mixer can move to.
struct MixerSnapshot {
    std::string name;
    std::map<std::string, float> values;

    void Serialize(FieldIO& io) {
        io("name", name);
        io("values", values);
    }
};

}  // namespace vb
