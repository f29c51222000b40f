/*
 * Sends haptic pulses when the player's switch is on and keeps that switch in the DataStore. Start
 * loads the stored value, unless EnableVibration was called earlier, in which case the player's
 * choice is written instead.
 */
#include "foundation/audio/VibrationController.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Haptics.h"
#include "foundation/services/Service.h"
#include "foundation/storage/DataStore.h"

namespace Pellow {

VB_COMPONENT(VibrationController);

void VibrationController::Awake() { ServiceLocator::Service<VibrationController>::Register(this); }

void VibrationController::Start() {
    if (!_datastore) _datastore = ServiceLocator::Service<DataStore>::Get();
    if (!_datastore) {
        vb::Log::Error("[VibrationController] No DataStore: vibration stays off");
        return;
    }
    // A switch the player set before the first frame is the newer choice: it stays and is stored.
    if (_switchSetBeforeStart) {
        // Stored again here because the DataStore may not have been registered yet when
        // EnableVibration ran.
        _datastore->SetBool("vibration", _vibration);
        return;
    }
    _vibration = _datastore->GetBool("vibration");
}

void VibrationController::OnDestroy() { ServiceLocator::Service<VibrationController>::Unregister(this, true); }

void VibrationController::LargeVibration() {
    if (_vibration) vb::Haptics::Play(vb::HapticKind::Heavy);
}
void VibrationController::MediumVibration() {
    if (_vibration) vb::Haptics::Play(vb::HapticKind::Medium);
}
void VibrationController::SmallVibration() {
    if (_vibration) vb::Haptics::Play(vb::HapticKind::Light);
}
void VibrationController::ButtonVibration() {
    if (_vibration) vb::Haptics::Play(vb::HapticKind::Selection);
}

void VibrationController::EnableVibration(bool enabled) {
    _vibration = enabled;
    // Without this mark Start would overwrite the new choice with the stored one.
    if (!started()) _switchSetBeforeStart = true;
    // The store is looked up here too, since this can run before Start; if there is none, the
    // switch still works but is not saved.
    if (!_datastore) _datastore = ServiceLocator::Service<DataStore>::Get();
    if (_datastore) _datastore->SetBool("vibration", enabled);
}

}  // namespace Pellow
