#pragma once
#include "kit/consent/BLGDPRStatus.h"
#include "kit/consent/BLGdprCallbacks.h"
#include "kit/core/BLModuleBase.h"

namespace Brightloop {

class BLGDPRManager;

// Base of the GDPR modules. The GDPR manager starts every one; the one whose RemoteConfig matches
// "GdprType" (0 without internet) asks the player, the others complete at once.
class BLGdprAbstract : public BLModuleBase {
public:
    BLModule* Parent() const override;
    // The "GdprType" value this module answers to.
    virtual int RemoteConfig() const = 0;
    // Asks the question: RequestShow, then the module's Show event.
    void Show();
    // Takes the answer: the module's extra consent, the manager's status, then OnConsentUpdated on the
    // module and on the manager.
    void UpdateConsent(const BLGDPRStatus& status);

protected:
    virtual BLGdprCallbacks& GdprCallbacks() = 0;
    virtual void RequestShow() = 0;
    virtual void UpdateAdditionalConsent() {}
    virtual void InitSdk() = 0;

    void OnAwake() override;
    void InitializeModule() override;
    void ClearInitialization() override;
    static BLGDPRManager* Manager();

private:
    int _onInitialization = 0;
    int _onShow = 0;
};

}  // namespace Brightloop
