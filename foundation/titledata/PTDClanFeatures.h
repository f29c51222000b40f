/*
 * Holds the title data's two clan switches, both off unless the data turns them on.
 */
#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

struct PTDClanFeatures {
    bool AllowClanCreation = false;
    bool AllowJoinClans = false;

    void Serialize(vb::FieldIO& io) {
        io("AllowClanCreation", AllowClanCreation);
        io("AllowJoinClans", AllowJoinClans);
    }
};

}  // namespace Pellow
