#pragma once
#include "kit/consent/BLConsentManagerBase.h"
#include "kit/consent/BLUserConsentSettings.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BLModuleCallbacks.h"

namespace Brightloop {

// Settles the player's consent before advertising, attribution and analytics start: once the remote
// configuration is ready it runs the GDPR question, the tracking pre-popup and the tracking request,
// one after the other (GDPR first unless "GdprBeforeAtt" is 0), and when all three have completed it
// raises BLUserConsent::OnComplete, once a run.
class BLUserConsentManager
    : public BLModuleAbstract<BLUserConsentManager, BLModuleCallbacks, BLUserConsentSettings, BLConsentManagerBase> {
public:
    void Initialize() override;
    void CheckModuleInitialization() override;

    bool isGdprBeforeATT() const { return _isGdprBeforeATT; }
    bool mustShowGdprIfAttRefused() const { return _mustShowGdprIfAttRefused; }

    BLModule* Parent() const override;
    std::string EventName() const override { return "UserConsent"; }
    std::string RemoteConfigKey() const override { return "BLUserConsent"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    // Starts the first sub-flow of the order that has not started, once the one before it completed.
    void StartNext();
    // Raises BLUserConsent::OnComplete, the first time only.
    void RaiseComplete();

    bool _isGdprBeforeATT = true;
    bool _mustShowGdprIfAttRefused = false;
    bool _ordered = false;
    bool _completeRaised = false;
    int _started = 0;
    int _onInitialize = 0;
    int _onComplete = 0;
};

}  // namespace Brightloop
