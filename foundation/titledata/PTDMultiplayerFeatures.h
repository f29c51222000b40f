#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

// The chat input's battle button.
struct PTDMultiplayerFeatures {
    bool AllowPVP = false;

    void Serialize(vb::FieldIO& io) { io("AllowPVP", AllowPVP); }
};

}  // namespace Pellow
