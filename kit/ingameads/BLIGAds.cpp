/*
 * Forwards to the manager's callbacks, so the game and the modules share one set of events.
 */
#include "kit/ingameads/BLIGAds.h"

#include "kit/ingameads/BLIGAdsManager.h"

namespace Brightloop {

BLIGAdsCallbacks& BLIGAds::Callbacks() { return BLIGAdsManager::Instance()->Callbacks(); }

}  // namespace Brightloop
