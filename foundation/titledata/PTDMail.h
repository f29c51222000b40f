/*
 * Holds the title data's mail as a list, empty when none is given.
 */
#pragma once
#include <vector>

#include "foundation/titledata/PTDMailMessage.h"

namespace Pellow {

struct PTDMail {
    std::vector<PTDMailMessage> Messages;

    void Serialize(vb::FieldIO& io) { io("Messages", Messages); }
};

}  // namespace Pellow
