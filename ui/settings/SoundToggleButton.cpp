/*
 * Draws the sound switch once at start from the mute state of SoundController, without raising the
 * toggle's event.
 */
#include "ui/settings/SoundToggleButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/audio/SoundController.h"
#include "foundation/services/Service.h"
#include "ui/settings/SettingsToggleButton.h"

namespace Pellow {

VB_COMPONENT(SoundToggleButton);

void SoundToggleButton::Serialize(vb::FieldIO& io) { io("_soundToggleButton", _soundToggleButton); }

void SoundToggleButton::Start() {
    if (!_soundToggleButton) _soundToggleButton = GetComponent<SettingsToggleButton>();
    if (!_soundToggleButton) return;
    auto* sound = ServiceLocator::Service<SoundController>::Get();
    // The switch shows sound, not mute, so the flag is inverted: muted draws off. Without a sound
    // service it draws on.
    if (sound && sound->Muted())
        _soundToggleButton->ShowInActive();
    else
        _soundToggleButton->ShowActive();
}

}  // namespace Pellow
