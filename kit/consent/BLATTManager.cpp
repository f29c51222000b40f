/*
 * Registers the tracking manager and its settings, places it under the user consent manager, and
 * relays show requests to the implementations.
 */
#include "kit/consent/BLATTManager.h"

#include <exception>

#include "engine/core/TypeRegistry.h"
#include "kit/consent/BLUserConsentManager.h"

namespace Brightloop {

VB_COMPONENT(BLATTManager);
VB_ASSET(BLATTSettings);

BLModule* BLATTManager::Parent() const { return BLUserConsentManager::Instance(); }

void BLATTManager::ShowATT() {
    try {
        // Subscribers run inside this call, so a std::exception from one of them ends here, not in
        // the caller.
        Callbacks().Show.Invoke();
    } catch (const std::exception& e) {
        LogCritical({std::string("An exception was raised while Displaying ATT:") + e.what() + "\n(no stack trace)"});
    }
}

}  // namespace Brightloop
