/*
 * Draws the vibration switch once at start from the setting in VibrationController, without
 * raising the toggle's event.
 */
#include "ui/settings/VibrationToggleButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/VibrationController.h"
#include "foundation/services/Service.h"
#include "ui/settings/SettingsToggleButton.h"

namespace Pellow {

VB_COMPONENT(VibrationToggleButton);

void VibrationToggleButton::Serialize(vb::FieldIO& io) { io("_vibrationToggleButton", _vibrationToggleButton); }

void VibrationToggleButton::Start() {
    if (!_vibrationToggleButton) _vibrationToggleButton = GetComponent<SettingsToggleButton>();
    if (!_vibrationToggleButton) return;
    auto* vibration = ServiceLocator::Service<VibrationController>::Get();
    // Here the flag is used directly, so true draws on. A missing service draws off, the opposite
    // of the sound switch's fallback.
    if (vibration && vibration->Vibration())
        _vibrationToggleButton->ShowActive();
    else
        _vibrationToggleButton->ShowInActive();
}

}  // namespace Pellow
