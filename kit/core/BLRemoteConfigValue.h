#pragma once
#include <string>

#include "engine/core/FieldIO.h"

namespace Brightloop {

// An authored default of the remote configuration: a name and its value as text.
struct BLRemoteConfigValue {
    std::string name;
    std::string value;

    BLRemoteConfigValue() = default;
    BLRemoteConfigValue(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}

    void Serialize(vb::FieldIO& io) {
        io("name", name);
        io("value", value);
    }
};

}  // namespace Brightloop
