#pragma once
#include <string>

#include "engine/core/FieldIO.h"

namespace Pellow {

// One game event and the attribution service's token for it.
struct AdjustEvents {
    std::string PellowEventName;
    std::string AdjustEventToken;

    void Serialize(vb::FieldIO& io) {
        io("PellowEventName", PellowEventName);
        io("AdjustEventToken", AdjustEventToken);
    }
};

}  // namespace Pellow
