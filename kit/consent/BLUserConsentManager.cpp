/*
 * A chain of sub-flows runs behind one cursor, _started. Ready remote values trigger Initialize;
 * InitializeModule then reads the order, completes the manager's own part and starts the first
 * sub-flow. Each completion that reaches CheckModuleInitialization lets StartNext move on, and the
 * manager's own OnInitialized finally raises the completion event.
 */
#include "kit/consent/BLUserConsentManager.h"

#include "engine/core/TypeRegistry.h"
#include "kit/consent/BLATTManager.h"
#include "kit/consent/BLATTPrePopupManager.h"
#include "kit/consent/BLGDPRManager.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLUserConsentManager);
VB_ASSET(BLUserConsentSettings);

BLModule* BLUserConsentManager::Parent() const { return BLCore::Instance(); }

void BLUserConsentManager::InitializeCallbacks() {
    BLRemoteConfig::AddDefaultValues({{"GdprBeforeAtt", BLRemoteValue(int32_t{1})}, {"GdprIfAttRefused", BLRemoteValue(int32_t{0})}});
    // The flow begins when the remote values are ready, whatever the outcome of their fetch.
    _onInitialize = BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool) { Initialize(); });
    _onComplete = Callbacks().OnInitialized.Subscribe(this, [this](bool) { RaiseComplete(); });
}

void BLUserConsentManager::ClearInitialization() {
    BLRemoteConfig::Callbacks().OnInitialized.Unsubscribe(_onInitialize);
    Callbacks().OnInitialized.Unsubscribe(_onComplete);
    _onInitialize = _onComplete = 0;
}

void BLUserConsentManager::Initialize() {
    // Read before the base call, which can change the status; a repeated call must not count as
    // the first.
    bool wasWaiting = GetInitializationStatus() == InitializationStatus::NOT_INITIALIZED;
    BLConsentManagerBase::Initialize();
    // Switched off, the manager asks nothing; the consent-dependent modules still start.
    if (wasWaiting && switchedOff()) RaiseComplete();
}

void BLUserConsentManager::RaiseComplete() {
    if (_completeRaised) return;
    // Set before the call, so a listener that leads back here cannot raise the event twice.
    _completeRaised = true;
    BLUserConsent::Complete();
}

void BLUserConsentManager::InitializeModule() {
    // Both flags are read before any sub-flow starts, because the GDPR modules consult them in
    // their own initialization.
    _isGdprBeforeATT = BLRemoteConfig::GetBooleanValue("GdprBeforeAtt");
    _mustShowGdprIfAttRefused = BLRemoteConfig::GetBooleanValue("GdprIfAttRefused");
    InitializationComplete(true);
    // Set after the completion above, so a check triggered by it cannot start a sub-flow early.
    _ordered = true;
    StartNext();
}

void BLUserConsentManager::CheckModuleInitialization() {
    // A sub-flow that completed (also one switched off, whose own events are emptied) lets the next start.
    if (_ordered && !switchedOff()) StartNext();
    BLConsentManagerBase::CheckModuleInitialization();
}

void BLUserConsentManager::StartNext() {
    BLModule* gdpr = nullptr;
    BLModule* prePopup = nullptr;
    BLModule* att = nullptr;
    for (BLModule* child : SubModules()) {
        if (dynamic_cast<BLGDPRManager*>(child)) gdpr = child;
        if (dynamic_cast<BLATTPrePopupManager*>(child)) prePopup = child;
        if (dynamic_cast<BLATTManager*>(child)) att = child;
    }
    BLModule* order[3] = {gdpr, prePopup, att};
    if (!_isGdprBeforeATT) {
        order[0] = prePopup;
        order[1] = att;
        order[2] = gdpr;
    }
    while (_started < 3) {
        if (_started > 0) {
            BLModule* previous = order[_started - 1];
            // A sub-flow that is absent is null and counts as done. With GDPR first and still
            // asking, _started stays at 1 and the pre-popup waits for the next call.
            if (previous && previous->GetInitializationStatus() != InitializationStatus::COMPLETED) return;
        }
        // The cursor moves before Initialize: a sub-flow that completes inside that call can
        // re-enter StartNext, which must not start it again.
        BLModule* next = order[_started++];
        if (next) next->Initialize();
    }
}

}  // namespace Brightloop
