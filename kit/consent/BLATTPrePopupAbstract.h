#pragma once
#include "kit/core/BLModuleBase.h"

namespace Brightloop {

// Base of a pre-popup design a game may add under the pre-popup manager: started with it, it reports
// success once the player has read it. This platform needs none, so it accepts at once.
class BLATTPrePopupAbstract : public BLModuleBase {
public:
    BLModule* Parent() const override;
    void PrePopupAccepted() { InitializationComplete(true); }

protected:
    void OnAwake() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    int _onInitialization = 0;
};

}  // namespace Brightloop
