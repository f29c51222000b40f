#pragma once
#include <string>

#include "engine/core/Event.h"
#include "kit/consent/BLGDPRStatus.h"
#include "kit/core/tools/Location.h"

namespace Brightloop {

class BLModuleCallbacks;

// The consent step as the rest of the kit sees it: OnComplete starts every module that needs the
// player's consent (raised once a run, when the consent flow has completed), and the answer itself.
// Before the flow's managers exist (or in tests without them) the answer is held here, and it is
// the privacy-safe one: nothing accepted, unless set.
class BLUserConsent {
public:
    static vb::Event<>& OnComplete();
    // The consent manager's callbacks (a set of its own when there is no manager).
    static BLModuleCallbacks& Callbacks();
    // Whether OnComplete was raised in this process.
    static bool IsCompleted();
    // The tracking manager's compliance; true without one (this platform asks nothing).
    static bool IsAttCompliant();
    // The GDPR manager's status: targeted advertising, analytics and age limit.
    static BLGDPRStatus& GdprStatus();
    // The IAB consent string the consent-form service left; IsIABCompliant when there is one.
    static std::string ConsentString();
    static bool IsIABCompliant();
    // Tracking compliant, targeted advertising accepted and above the age limit.
    static bool HasFullConsent();
    static Brightloop::Location Location();
    // Raise the show event of the tracking or GDPR manager (nothing without one).
    static void ShowATT();
    static void ShowGDPR();

    // Sets the answer held without a GDPR manager: everything accepted, or nothing.
    static void SetFullConsent(bool full);
    // Raises OnComplete (the consent manager does it once for its life, which is the process's).
    static void Complete();
    // Forgets the completion, its listeners and the answer held here (a new process, for tests).
    static void Reset();
};

}  // namespace Brightloop
