#pragma once
#include "kit/ingameads/BLIGAdsCallbacks.h"

namespace Brightloop {

// The in-game advertisement events as the game sees them.
class BLIGAds {
public:
    // The manager's callbacks (the manager found or created on first use).
    static BLIGAdsCallbacks& Callbacks();
};

}  // namespace Brightloop
