#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Brightloop {

// The consent step as the rest of the kit sees it: OnComplete. Until the consent modules exist, the
// step completes as soon as the remote configuration has initialised.
class BLUserConsent {
public:
    static vb::Event<>& OnComplete();
};

// Placed in the kit's tree: raises BLUserConsent::OnComplete on the remote configuration's OnInitialized.
class BLUserConsentManager : public vb::Component {
public:
    void Awake() override;
};

}  // namespace Brightloop
