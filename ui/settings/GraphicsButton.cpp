/*
 * Applies one graphics quality on a press and shows that choice as a label and a tint. The popup
 * calls Init to hand itself over and build the label, then UpdateButtonStates for the tint. A
 * press goes to GraphicsController and then back through the popup's UpdateStates, so that the
 * button chosen before loses its tint too.
 */
#include "ui/settings/GraphicsButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/QualitySettings.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "rendering/GraphicsController.h"
#include "ui/UISounds.h"
#include "ui/settings/GraphicsPopupViewModel.h"

namespace Pellow {

VB_COMPONENT(GraphicsButton);

using ServiceLocator::Service;

void GraphicsButton::Serialize(vb::FieldIO& io) {
    io("_buttonGraphicsQuality", _buttonGraphicsQuality);
    io("_buttonText", _buttonText);
    io("_buttonImage", _buttonImage);
    io("_button", _button);
    io("_on", _on);
    io("_off", _off);
}

void GraphicsButton::Awake() {
    if (!_button) _button = GetComponent<vb::Button>();
    if (_button) _button->onClick.AddListener([this] { OnPressed(); });
}

void GraphicsButton::Init(GraphicsPopupViewModel* popup) {
    _graphicsPopupViewmodel = popup;
    // Writes the whole label afresh, so a repeated Init does not stack a second recommended mark
    // on the first.
    if (_buttonText) _buttonText->SetText(vb::Localization::Get(vb::EnumToString(_buttonGraphicsQuality)));
    AddRecommendedText();
}

// Appends to the text already there, so it has to follow the SetText in Init.
void GraphicsButton::AddRecommendedText() {
    auto* graphics = Service<GraphicsController>::Get();
    if (!graphics || !_buttonText || graphics->RecommendedGraphicsQuality() != _buttonGraphicsQuality) return;
    _buttonText->SetText(_buttonText->text() + " (" + vb::Localization::Get("recommended") + ")");
}

void GraphicsButton::OnPressed() {
    if (auto* graphics = Service<GraphicsController>::Get()) graphics->SetGraphicsQuality(_buttonGraphicsQuality);
    if (_graphicsPopupViewmodel) _graphicsPopupViewmodel->UpdateStates();
    UISounds::Play("GenericOK");
    UISounds::ButtonVibration();
}

void GraphicsButton::UpdateButtonStates() {
    if (!_buttonImage) return;
    // The engine's level number is compared with the enum's value, so the enum has to keep the
    // numbering of the engine's quality levels.
    bool current = vb::QualitySettings::GetQualityLevel() == static_cast<int>(_buttonGraphicsQuality);
    _buttonImage->SetColor(current ? _on : _off);
}

}  // namespace Pellow
