/*
 * Passes the three cheer lists and the fever word to FieldIO by name.
 */
#include "ui/IncentiveTexts.h"

#include "engine/core/FieldIO.h"

namespace Pellow {

void IncentiveTexts::Serialize(vb::FieldIO& io) {
    io("Texts1", Texts1);
    io("Texts2", Texts2);
    io("Texts3", Texts3);
    io("FeverMode", FeverMode);
}

}  // namespace Pellow
