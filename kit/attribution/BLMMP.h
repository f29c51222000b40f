#pragma once
#include "kit/attribution/BLAttributionInfo.h"
#include "kit/attribution/BLMMPCallbacks.h"

namespace Brightloop {

// The attribution facade: the attribution manager's events (found or created on first use).
class BLMMP {
public:
    static BLMMPCallbacks& Callbacks();
};

}  // namespace Brightloop
