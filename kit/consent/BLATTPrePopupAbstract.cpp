/*
 * Starts a pre-popup design when its manager raises Initialization, and completes it at once with
 * success, since this platform has no tracking permission to explain.
 */
#include "kit/consent/BLATTPrePopupAbstract.h"

#include "kit/consent/BLATTPrePopupManager.h"

namespace Brightloop {

BLModule* BLATTPrePopupAbstract::Parent() const { return BLATTPrePopupManager::Instance(); }

void BLATTPrePopupAbstract::OnAwake() {
    InitWithoutTimer();
    _onInitialization =
        BLATTPrePopupManager::Instance()->Callbacks().Initialization.Subscribe(Host(), [this] { Initialize(); });
}

void BLATTPrePopupAbstract::InitializeModule() {
    Log("Current platform : Android - No need for ATT PrePopup");
    PrePopupAccepted();
}

void BLATTPrePopupAbstract::ClearInitialization() {
    // Without a manager there is nothing to unsubscribe from; the id is reset either way.
    if (BLATTPrePopupManager::HasInstance())
        BLATTPrePopupManager::Instance()->Callbacks().Initialization.Unsubscribe(_onInitialization);
    _onInitialization = 0;
}

}  // namespace Brightloop
