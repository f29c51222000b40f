/*
 * Holds the profile switches; profiles are on by default, changing names is not.
 */
#pragma once
#include "engine/core/FieldIO.h"

namespace Pellow {

struct PTDProfileFeatures {
    bool UseProfiles = true;
    bool AllowNameChange = false;

    void Serialize(vb::FieldIO& io) {
        io("UseProfiles", UseProfiles);
        io("AllowNameChange", AllowNameChange);
    }
};

}  // namespace Pellow
