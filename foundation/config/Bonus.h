#pragma once
#include <string>

#include "engine/core/FieldIO.h"

namespace Pellow {

// One bonus level of a campaign: its 1-based level number and the video (by name) the bonus screen shows.
struct Bonus {
    int BonusLevelNumber = 0;
    std::string BonusVideo;

    void Serialize(vb::FieldIO& io) {
        io("BonusLevelNumber", BonusLevelNumber);
        io("BonusVideo", BonusVideo);
    }
};

}  // namespace Pellow
