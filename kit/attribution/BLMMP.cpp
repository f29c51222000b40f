/*
 * Forwards to the attribution manager's callbacks, so that subscribers need not include the
 * manager's header.
 */
#include "kit/attribution/BLMMP.h"

#include "kit/attribution/BLMMPManager.h"

namespace Brightloop {

BLMMPCallbacks& BLMMP::Callbacks() { return BLMMPManager::Instance()->Callbacks(); }

}  // namespace Brightloop
