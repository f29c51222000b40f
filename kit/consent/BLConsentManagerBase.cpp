/*
 * Lets a consent manager that is switched off count as completed on its own status alone, without
 * its children.
 */
#include "kit/consent/BLConsentManagerBase.h"

namespace Brightloop {

void BLConsentManagerBase::Initialize() {
    // Decided before the base call, and only while not yet initialized and with settings present;
    // otherwise the earlier value stands.
    if (GetInitializationStatus() == InitializationStatus::NOT_INITIALIZED && SettingsBase())
        _switchedOff = !MustBeInitialized();
    BLModuleBase::Initialize();
}

bool BLConsentManagerBase::IsInitialized() const {
    if (_switchedOff) return SelfInitializationStatus() == InitializationStatus::COMPLETED;
    return BLModuleBase::IsInitialized();
}

bool BLConsentManagerBase::IsChildCompleted() const { return _switchedOff || BLModuleBase::IsChildCompleted(); }

}  // namespace Brightloop
