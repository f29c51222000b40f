/*
 * Adds a close button to the shared popup behaviour, wired on Awake to hide the popup.
 */
#include "ui/settings/ChangeNameViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace Pellow {

VB_COMPONENT(ChangeNameViewModel);

void ChangeNameViewModel::Serialize(vb::FieldIO& io) {
    // The base popup's own fields are serialized first.
    Popup::Serialize(io);
    io("_closeButton", _closeButton);
}

void ChangeNameViewModel::Awake() {
    Popup::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
}

}  // namespace Pellow
