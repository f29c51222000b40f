/*
 * Ties the attribution manager's start to the consent flow: setup subscribes to the consent
 * completion event, which calls Initialize, and clearing drops that subscription.
 */
#include "kit/attribution/BLMMPManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "kit/core/BLCore.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLMMPManager);

BLModule* BLMMPManager::Parent() const {
    // Instance() is reached only when a core is registered or found in the scene.
    if (BLCore::HasInstance() || vb::GameObject::FindObjectOfType<BLCore>()) return BLCore::Instance();
    return nullptr;
}

void BLMMPManager::InitializeCallbacks() {
    _consentSubscription = BLUserConsent::OnComplete().Subscribe(this, [this] { Initialize(); });
}

void BLMMPManager::ClearInitialization() {
    BLUserConsent::OnComplete().Unsubscribe(_consentSubscription);
    _consentSubscription = 0;
}

}  // namespace Brightloop
