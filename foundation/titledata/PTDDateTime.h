/*
 * Wraps a date as an object with a Time field; without one it holds its own creation time.
 */
#pragma once
#include "engine/core/DateTime.h"
#include "engine/core/FieldIO.h"

namespace Pellow {

struct PTDDateTime {
    vb::DateTime Time = vb::DateTime::UtcNow();

    void Serialize(vb::FieldIO& io) { io("Time", Time); }
};

}  // namespace Pellow
