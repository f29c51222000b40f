/*
 * Keeps the quality buttons and the label on the settings screen in step with the quality in
 * force. Show prepares the buttons before the popup opens, and a press on one of them comes back
 * to UpdateStates, which redoes the tints and the label. Empty entries in the button list are
 * skipped.
 */
#include "ui/settings/GraphicsPopupViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedText.h"
#include "foundation/services/Service.h"
#include "rendering/GraphicsController.h"
#include "ui/UIService.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/settings/GraphicsButton.h"

namespace Pellow {

VB_COMPONENT(GraphicsPopupViewModel);

using ServiceLocator::Service;

void GraphicsPopupViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_ultraGraphicsButton", _ultraGraphicsButton);
    io("_graphicsButtons", _graphicsButtons);
    io("_closeButton", _closeButton);
}

void GraphicsPopupViewModel::Awake() {
    Popup::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
}

void GraphicsPopupViewModel::Show() {
    if (_ultraGraphicsButton) _ultraGraphicsButton->gameObject()->SetActive(false);
    // Init runs on every opening, so the labels follow a language change made since the last one.
    for (auto& b : _graphicsButtons)
        if (b) b->Init(this);
    UpdateStates();
    Popup::Show();
}

void GraphicsPopupViewModel::UpdateStates() {
    for (auto& b : _graphicsButtons)
        if (b) b->UpdateButtonStates();
    auto* ui = Service<UIService>::Get();
    auto* graphics = Service<GraphicsController>::Get();
    // The tints are already done here, so a missing service or view stack costs just the label
    // update.
    if (!ui || !ui->ViewStack() || !graphics) return;
    if (auto* settings = ui->ViewStack()->GetViewModel<SettingsViewModel>())
        if (vb::LocalizedText* label = settings->CurrentGraphicsText())
            label->SetTerm(vb::EnumToString(graphics->GraphicsQualityLevel()));
}

}  // namespace Pellow
