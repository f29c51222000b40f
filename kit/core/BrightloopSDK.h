#pragma once
#include <vector>

#include "kit/core/BLAdType.h"
#include "kit/core/BLCoreCallbacks.h"

namespace Brightloop {

// The kit core as the rest of the kit and the game read it.
class BrightloopSDK {
public:
    static BLCoreCallbacks& Callbacks();
    static bool IsInitialized();
    static void RemoveAds(const std::vector<BLAdType>& adTypes);
    static void RestoreAds();
    static bool IsNoAd(BLAdType adType);
    static bool IsFirstConnection();
    static bool IsConnectedToInternet();
    static int DaysSinceFirstCo();
    static int DaysSinceLastCo();
    static int CurrentSessionNumber();
};

}  // namespace Brightloop
