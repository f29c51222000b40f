/*
 * Lists the versioned data files; the type is fully qualified because the member shares its name.
 */
#pragma once
#include <vector>

#include "foundation/titledata/PTDFiles.h"

namespace Pellow {

struct TDGameData {
    std::vector<::Pellow::PTDFiles> PTDFiles;

    void Serialize(vb::FieldIO& io) { io("PTDFiles", PTDFiles); }
};

}  // namespace Pellow
