#pragma once
#include "engine/core/Event.h"
#include "kit/consent/BLGDPRStatus.h"
#include "kit/core/BLModuleCallbacks.h"

namespace Brightloop {

// The GDPR manager's and its modules' events: show the question, and the answer changed.
class BLGdprCallbacks : public BLModuleCallbacks {
public:
    vb::Event<> Show;
    vb::Event<const BLGDPRStatus&> OnConsentUpdated;

    void Clear() override {
        BLModuleCallbacks::Clear();
        Show.Clear();
        OnConsentUpdated.Clear();
    }
};

}  // namespace Brightloop
