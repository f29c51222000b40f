#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Brightloop {

// The consent step as the rest of the kit sees it. Until the consent modules exist, the step
// completes as soon as the remote configuration has initialised, and no consent has been collected,
// so HasFullConsent is false (the privacy-safe answer) unless set.
class BLUserConsent {
public:
    static vb::Event<>& OnComplete();
    // Whether OnComplete was raised in this process.
    static bool IsCompleted();
    static bool HasFullConsent();
    static void SetFullConsent(bool full);
    // Raises OnComplete and remembers it.
    static void Complete();
    // Forgets the completion and the consent (a new process, for tests).
    static void Reset();
};

// Placed in the kit's tree: completes the consent step on the remote configuration's OnInitialized.
class BLUserConsentManager : public vb::Component {
public:
    void Awake() override;
};

}  // namespace Brightloop
