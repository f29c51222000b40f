/*
 * Registers the pre-popup manager and its settings, and makes it a child of the user consent
 * manager.
 */
#include "kit/consent/BLATTPrePopupManager.h"

#include "engine/core/TypeRegistry.h"
#include "kit/consent/BLUserConsentManager.h"

namespace Brightloop {

VB_COMPONENT(BLATTPrePopupManager);
VB_ASSET(BLATTPrePopupSettings);

BLModule* BLATTPrePopupManager::Parent() const { return BLUserConsentManager::Instance(); }

}  // namespace Brightloop
