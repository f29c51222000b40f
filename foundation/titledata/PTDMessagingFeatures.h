#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

// The chat input's message and emote buttons.
struct PTDMessagingFeatures {
    bool AllowTextMessaging = false;
    bool AllowEmotes = false;

    void Serialize(vb::FieldIO& io) {
        io("AllowTextMessaging", AllowTextMessaging);
        io("AllowEmotes", AllowEmotes);
    }
};

}  // namespace Pellow
