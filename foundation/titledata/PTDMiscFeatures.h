#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

struct PTDMiscFeatures {
    bool DevMessages = false;
    // The main menu's daily-rewards button.
    bool DailyRewards = false;

    void Serialize(vb::FieldIO& io) {
        io("DevMessages", DevMessages);
        io("DailyRewards", DailyRewards);
    }
};

}  // namespace Pellow
