#include "ui/screens/SettingsViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "ui/UISounds.h"

namespace Pellow {

VB_COMPONENT(SettingsViewModel);

void SettingsViewModel::Serialize(vb::FieldIO& io) {
    io("_closeButton", _closeButton);
    io("_resumeButton", _resumeButton);
}

void SettingsViewModel::Awake() {
    ViewModel::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { OnClosePressed(); });
    if (_resumeButton) _resumeButton->onClick.AddListener([this] { OnClosePressed(); });
}

// However the screen goes off (hidden, its object switched off or destroyed), it is no longer open.
void SettingsViewModel::OnDisable() { IsOpen = false; }

void SettingsViewModel::Show() {
    ViewModel::Show();
    IsOpen = true;
}

void SettingsViewModel::Hide() {
    ViewModel::Hide();
    IsOpen = false;
}

void SettingsViewModel::OnClosePressed() {
    UISounds::ButtonVibration();
    Hide();
}

}  // namespace Pellow
