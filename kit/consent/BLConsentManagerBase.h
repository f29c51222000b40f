#pragma once
#include "kit/core/BLModuleBase.h"

namespace Brightloop {

// The life cycle of the consent flow's managers. They run without the watchdog, since only the
// player's answer ends them; and a manager switched off remotely completes at once, without waiting
// for the children it never starts, so that the flow goes on to its next step.
class BLConsentManagerBase : public BLModuleBase {
public:
    void Initialize() override;
    bool IsInitialized() const override;
    bool IsChildCompleted() const override;
    bool switchedOff() const { return _switchedOff; }

protected:
    void OnAwake() override { InitWithoutTimer(); }

private:
    bool _switchedOff = false;
};

}  // namespace Brightloop
