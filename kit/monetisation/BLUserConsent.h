#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Brightloop {

// The consent step as the rest of the kit sees it. Until the consent modules exist, the step
// completes as soon as the remote configuration has initialised, and no consent has been collected,
// so HasFullConsent is false (the privacy-safe answer) unless set.
// The GDPR answer: a new status has all three accepted.
struct BLGDPRStatus {
    bool TargetedAdvertisingAccepted = true, AnalyticsAccepted = true, IsAboveAgeLimit = true;
    // Analytics is not part of it.
    bool IsFullyAccepted() const { return TargetedAdvertisingAccepted && IsAboveAgeLimit; }
};

class BLUserConsent {
public:
    // The current GDPR answer. Until the consent modules exist nothing was asked: targeted advertising
    // and the age are not accepted (as HasFullConsent says), analytics is.
    static BLGDPRStatus& GdprStatus();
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
