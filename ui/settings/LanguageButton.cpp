/*
 * Switches the game to one language on a press and shows that language's translated name, flag and
 * tint. The popup calls Init to bind the button to a language, then UpdateButtonColours to mark
 * the current one. A press changes the localisation, saves the code, has the popup redraw its
 * buttons, updates the flag on the settings screen and closes the popup.
 */
#include "ui/settings/LanguageButton.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/FlagsConfig.h"
#include "foundation/services/Service.h"
#include "foundation/storage/DataStore.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/screens/SettingsViewModel.h"
#include "ui/settings/LanguageNames.h"
#include "ui/settings/LanguagePopupViewModel.h"
#include "ui/widgets/FlagImage.h"

namespace Pellow {

VB_COMPONENT(LanguageButton);

using ServiceLocator::Service;

void LanguageButton::Serialize(vb::FieldIO& io) {
    io("_buttonText", _buttonText);
    io("_buttonImage", _buttonImage);
    io("_flagImage", _flagImage);
    io("_button", _button);
    io("_on", _on);
    io("_off", _off);
}

void LanguageButton::Awake() {
    if (!_button) _button = GetComponent<vb::Button>();
    if (_button) _button->onClick.AddListener([this] { OnPressed(); });
}

// The new image keeps its own colour until the next UpdateButtonColours.
void LanguageButton::SetButtonImage(vb::Image* image) { _buttonImage = image; }

vb::RectTransform* LanguageButton::Rect() const { return GetComponent<vb::RectTransform>(); }

// Sets the name and flag but not the tint, so UpdateButtonColours has to follow. The name doubles
// as the translation term: "German" gives the code "de" and is itself looked up for the label.
void LanguageButton::Init(const std::string& languageName, LanguagePopupViewModel* popup) {
    _languageName = languageName;
    _languagePopupViewModel = popup;
    _languageCode = LanguageNames::CodeForName(languageName);
    if (_buttonText) _buttonText->SetText(vb::Localization::Get(languageName));
    if (_flagImage)
        if (FlagsConfig* flags = ConfigFinder::Instance()->FlagsConfig())
            _flagImage->SetFlag(flags->GetFlagFromLocaleLanguage(_languageCode));
}

void LanguageButton::OnPressed() {
    // The language has to change first, because the redraw below reads both the translations and
    // the current code from the localisation.
    vb::Localization::SetCurrentLanguage(_languageCode);
    vb::StoredSettings::SetString("Language", _languageCode);
    if (auto* store = Service<DataStore>::Get()) store->SetString("active_language", _languageCode);
    if (_languagePopupViewModel) _languagePopupViewModel->UpdateButtonColours();
    if (auto* ui = Service<UIService>::Get(); ui && ui->ViewStack())
        if (auto* settings = ui->ViewStack()->GetViewModelAndPushToTop<SettingsViewModel>()) settings->UpdateFlag();
    UISounds::Play("GenericOK");
    if (_languagePopupViewModel) _languagePopupViewModel->Hide();
    UISounds::ButtonVibration();
    vb::Log::Info("The current language is: " + LanguageNames::NameForCode(vb::Localization::CurrentLanguageCode()));
}

// Looks the name up again as well as tinting, since a language change also changes how the other
// languages are written.
void LanguageButton::UpdateButtonColours() {
    if (_buttonText) _buttonText->SetText(vb::Localization::Get(_languageName));
    _activeButton = _languageCode == vb::Localization::CurrentLanguageCode();
    if (_buttonImage) _buttonImage->SetColor(_activeButton ? _on : _off);
}

}  // namespace Pellow
