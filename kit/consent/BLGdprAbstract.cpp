/*
 * The GDPR manager drives each module through two events: Initialization starts it and Show asks
 * the question. A module whose number does not match "GdprType" drops both subscriptions and
 * completes at once; the matching one goes on to InitSdk, unless a refused ATT already settles the
 * answer. Answers return through UpdateConsent.
 */
#include "kit/consent/BLGdprAbstract.h"

#include "kit/consent/BLGDPRManager.h"
#include "kit/consent/BLUserConsentManager.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

BLGDPRManager* BLGdprAbstract::Manager() { return BLGDPRManager::Instance(); }

BLModule* BLGdprAbstract::Parent() const { return Manager(); }

void BLGdprAbstract::OnAwake() {
    InitWithoutTimer();
    _onInitialization = Manager()->Callbacks().Initialization.Subscribe(Host(), [this] { Initialize(); });
    _onShow = Manager()->Callbacks().Show.Subscribe(Host(), [this] { Show(); });
}

void BLGdprAbstract::ClearInitialization() {
    if (!BLGDPRManager::HasInstance()) return;
    Manager()->Callbacks().Initialization.Unsubscribe(_onInitialization);
    Manager()->Callbacks().Show.Unsubscribe(_onShow);
    _onInitialization = _onShow = 0;
}

void BLGdprAbstract::InitializeModule() {
    int type = BLRemoteConfig::GetIntValue("GdprType");
    // Offline, a configured 2 becomes 0, so the module that answers to 2 takes the mismatch branch
    // below.
    if (!BrightloopSDK::IsConnectedToInternet()) type = 0;
    if (type != RemoteConfig()) {
        LogWarning("GDPPR config is set to " + std::to_string(type) + " = No " + ModuleInfo().Name);
        ClearInitialization();
        InitializationComplete(true);
        return;
    }
    BLUserConsentManager* consent = BLUserConsentManager::HasInstance() ? BLUserConsentManager::Instance() : nullptr;
    // The question is skipped in one case only: a consent manager exists, GDPR comes second,
    // "GdprIfAttRefused" is off and ATT is not compliant.
    bool gdprFirst = !consent || consent->isGdprBeforeATT();
    bool mustShow = consent && consent->mustShowGdprIfAttRefused();
    if (gdprFirst || mustShow || BLUserConsent::IsAttCompliant()) {
        InitSdk();
        return;
    }
    Log("ATT refused : GDPR refused automatically");
    ClearInitialization();
    InitializationComplete(true);
}

void BLGdprAbstract::Show() {
    RequestShow();
    GdprCallbacks().Show.Invoke();
}

void BLGdprAbstract::UpdateConsent(const BLGDPRStatus& status) {
    // Extra consent goes first, so OnConsentUpdated listeners already find it in the manager.
    UpdateAdditionalConsent();
    BLGDPRStatus copy = status;  // the status may be the manager's own
    Manager()->ApplyConsent(copy);
    GdprCallbacks().OnConsentUpdated.Invoke(copy);
}

}  // namespace Brightloop
