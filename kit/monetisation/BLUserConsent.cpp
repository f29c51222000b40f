#include "kit/monetisation/BLUserConsent.h"

#include "engine/core/TypeRegistry.h"
#include "kit/core/BLRemoteConfig.h"

namespace Brightloop {

VB_COMPONENT(BLUserConsentManager);

vb::Event<>& BLUserConsent::OnComplete() {
    static vb::Event<> event;
    return event;
}

void BLUserConsentManager::Awake() {
    BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [](bool) { BLUserConsent::OnComplete().Invoke(); });
}

}  // namespace Brightloop
