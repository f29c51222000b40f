#pragma once
#include "kit/consent/BLATTCallbacks.h"
#include "kit/core/BLModuleBase.h"

namespace Brightloop {

// Base of the tracking-authorisation implementations: started and shown by the tracking manager,
// each reports the player's answer through ATTAnswered.
class BLATTAbstract : public BLModuleBase {
public:
    BLModule* Parent() const override;
    // The implementation's own display, then its Show event.
    void Show();
    // Sets the manager's compliance and completes with the answer.
    void ATTAnswered(bool answer);

protected:
    virtual BLATTCallbacks& AttCallbacks() = 0;
    virtual void ShowATT() {}
    void OnAwake() override;
    void InitializeModule() override { Request(); }
    void ClearInitialization() override;
    virtual void Request();

private:
    int _onInitialization = 0;
    int _onShow = 0;
};

}  // namespace Brightloop
