/*
 * Lets the player type a new display name, checks it and sends it to the backend. Each edit the
 * input field reports runs InputCheck, which keeps _newName in step with the field and decides
 * whether confirm can be pressed. Confirming runs the full rules in BrokenRule: a broken rule ends
 * in an error popup, while a good name goes out behind a spinner. The reply lands in
 * OnSuccessNameChange or OnFailNameChange, and both take the spinner down first. A successful
 * change is also written to the local record that StoredName reads.
 */
#include "ui/settings/ChangeNameViewModel.h"

#include <unicode/unistr.h>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/shared/DisplayNameRules.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"

namespace Pellow {

VB_COMPONENT(ChangeNameViewModel);

using ServiceLocator::Service;

void ChangeNameViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_panelTitle", _panelTitle);
    io("_panelBody", _panelBody);
    io("_confirmButtonText", _confirmButtonText);
    io("_confirmButton", _confirmButton);
    io("_nameInputField", _nameInputField);
    io("_closeButton", _closeButton);
}

void ChangeNameViewModel::Awake() {
    Popup::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
    if (_confirmButton) _confirmButton->onClick.AddListener([this] { ConfirmName(); });
    if (_nameInputField) _nameInputField->onValueChanged.AddListener([this](const std::string&) { InputCheck(); });
}

// Falls back to a service lookup while _profileService is still unset. A missing link anywhere in
// the chain gives an empty string, which can't trigger the same-name rule because BrokenRule
// rejects an empty name earlier.
std::string ChangeNameViewModel::StoredName() const {
    auto* profiles = _profileService ? _profileService : Service<ProfileService>::Get();
    auto* info = profiles ? profiles->ClientPlayerInfo() : nullptr;
    auto* record = info ? info->ClientEntityData().ReadOnlyData() : nullptr;
    return record ? record->DisplayName : std::string();
}

void ChangeNameViewModel::OnEnable() {
    Popup::OnEnable();
    if (_nameInputField) _newName = _nameInputField->text();
    _profileService = Service<ProfileService>::Get();
    _uiManager = Service<UIService>::Get();
    if (_nameInputField) _nameInputField->SetTextWithoutNotify(StoredName());
}

void ChangeNameViewModel::Show() {
    Popup::Show();
    auto* info = _profileService ? _profileService->ClientPlayerInfo() : nullptr;
    // Without a profile the field keeps the text it already has.
    if (_nameInputField && info && info->Profile()) _nameInputField->SetText(info->Profile()->DisplayName());
    if (_panelTitle) _panelTitle->SetText(vb::Localization::Get("name-change-title"));
    if (_panelBody) _panelBody->SetText(vb::Localization::Get("name-change-body"));
    if (_confirmButtonText) _confirmButtonText->SetText(vb::Localization::Get("ok"));
}

// Counts UTF-16 units, not bytes or visible characters: "é" is two bytes in UTF-8 but counts as 1,
// and an emoji beyond the basic plane is four bytes and counts as 2.
int ChangeNameViewModel::Utf16Length(const std::string& utf8) {
    return icu::UnicodeString::fromUTF8(utf8).length();
}

bool ChangeNameViewModel::IsLettersAndDigits(const std::string& utf8) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    // The buffer belongs to text and need not end in a zero, so the length goes with it.
    return DisplayNameRules::AreNameUnits(text.getBuffer(), text.length());
}

void ChangeNameViewModel::InputCheck() {
    _newName = _nameInputField ? _nameInputField->text() : _newName;
    _isAlphaNumeric = IsLettersAndDigits(_newName);
    const int length = Utf16Length(_newName);
    // Only the length gates the button. A name of allowed length with other characters can still
    // be confirmed, and BrokenRule then tells the player why it is refused.
    if (_confirmButton) _confirmButton->SetInteractable(!_newName.empty() && length >= cMinLength && length <= cMaxLength);
}

// Returns the localization term of the first broken rule, or an empty string when the name passes.
// The order picks the message: an unchanged name is reported as the same name even if its
// characters would fail too.
std::string ChangeNameViewModel::BrokenRule(const std::string& name, const std::string& storedName) {
    const int length = Utf16Length(name);
    if (name.empty()) return "name-change-error-no-name";
    if (length < cMinLength) return "name-change-error-too-short";
    if (length > cMaxLength) return "name-change-error-too-long";
    if (name == storedName) return "name-change-error-same-name";
    if (!IsLettersAndDigits(name)) return "name-change-error-alpha-numeric";
    return {};
}

void ChangeNameViewModel::ConfirmName() { ValidateName(_newName); }

void ChangeNameViewModel::ValidateName(const std::string& name) {
    // ConfirmName passes _newName by reference, so this refresh from the field also updates name
    // before it is checked.
    InputCheck();
    if (!_uiManager) _uiManager = Service<UIService>::Get();
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    const std::string term = BrokenRule(name, StoredName());
    if (!term.empty()) {
        _localizedTitle = vb::Localization::Get("error");
        _localizedBody = vb::Localization::Get(term);
        if (_uiManager) _uiManager->ShowErrorPopup(_localizedTitle, _localizedBody);
        return;
    }
    // Goes up before the service check because OnFailNameChange, which handles a missing service
    // too, takes it down.
    if (_uiManager) _uiManager->ShowSpinner();
    if (!_profileService) return OnFailNameChange(PellowError(PellowErrorCode::Unknown, "No profile service"));
    vb::Ref<ChangeNameViewModel> self(this);
    _profileService->ProfileRemote().UpdateDisplayNameRemote(
        name,
        [self] {
            if (self) self->OnSuccessNameChange();
        },
        [self](const PellowError& error) {
            if (self) self->OnFailNameChange(error);
        });
}

void ChangeNameViewModel::OnSuccessNameChange() {
    if (_uiManager) _uiManager->HideSpinner();
    Hide();
    _localizedTitle = vb::Localization::Get("name-change-success-title");
    _localizedBody = vb::Localization::Get("name-change-success-body");
    if (_uiManager) _uiManager->ShowConfirmationPopup(_localizedTitle, _localizedBody);
    auto* info = _profileService ? _profileService->ClientPlayerInfo() : nullptr;
    if (info && info->ClientEntityData().ReadOnlyData()) {
        // Keeps StoredName current, so entering the same name again is refused without a request.
        info->ClientEntityData().ReadOnlyData()->DisplayName = _newName;
        info->ClientEntityData().SaveReadOnly();
    }
}

void ChangeNameViewModel::OnFailNameChange(const PellowError& error) {
    if (_uiManager) _uiManager->HideSpinner();
    _localizedTitle = "Fix this";
    _localizedBody = error.ToString();
    if (_uiManager) _uiManager->ShowErrorPopup(_localizedTitle, _localizedBody);
}

}  // namespace Pellow
