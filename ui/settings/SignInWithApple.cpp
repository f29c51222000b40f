/*
 * Registers the component and serializes its single toggle reference; no sign-in logic is attached
 * to it.
 */
#include "ui/settings/SignInWithApple.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "ui/settings/SettingsToggleButton.h"

namespace Pellow {

VB_COMPONENT(SignInWithApple);

void SignInWithApple::Serialize(vb::FieldIO& io) { io("_appleSettingsToggle", _appleSettingsToggle); }

}  // namespace Pellow
