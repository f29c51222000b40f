/*
 * Runs the clan creation form. The fields, type buttons, level buttons and badge chooser each
 * write one piece of form state (_clanTitle, _clanDescription, _selectedClanType,
 * _clanRequiredLevel, _selectedBadgeConfig), and OnCreateClanPressed reads that state to send the
 * request. Show fetches the services and resets the form through SetDefaults, while Update keeps
 * the create button's look in step with the texts. The request is answered through one of two
 * callbacks; _creating blocks another request until then.
 */
#include "ui/clans/ClanCreateViewModel.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/config/ClanBadgeConfig.h"
#include "foundation/config/ClanBadgesConfig.h"
#include "foundation/config/ClanConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/errors/PellowError.h"
#include "foundation/services/Service.h"
#include "online/social/ClansService.h"
#include "ui/UISounds.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/clans/ClanBadge.h"
#include "ui/clans/ClanBadgeSelectPopup.h"
#include "ui/clans/ClansTabViewModel.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(ClanCreateViewModel);

using ServiceLocator::Service;

void ClanCreateViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_clanTitleInputField", _clanTitleInputField);
    io("_clanDescriptionInputField", _clanDescriptionInputField);
    io("_clanBadge", _clanBadge);
    io("_clanTypeOpenImage", _clanTypeOpenImage);
    io("_clanTypeOnApplicationImage", _clanTypeOnApplicationImage);
    io("_clanTypePrivateImage", _clanTypePrivateImage);
    io("_createClanButton", _createClanButton);
    io("_clanRequiredLevelText", _clanRequiredLevelText);
    io("_selectedTypeColour", _selectedTypeColour);
    io("_unselectedTypeColour", _unselectedTypeColour);
    io("_badgeButton", _badgeButton);
    io("_clanTypeOpenButton", _clanTypeOpenButton);
    io("_clanTypeOnApplicationButton", _clanTypeOnApplicationButton);
    io("_clanTypePrivateButton", _clanTypePrivateButton);
    io("_levelIncreaseButton", _levelIncreaseButton);
    io("_levelDecreaseButton", _levelDecreaseButton);
    io("_cancelButton", _cancelButton);
    io("_closeButton", _closeButton);
}

void ClanCreateViewModel::Awake() {
    Popup::Awake();
    // Connects one button to one method and skips a button that is not set. The inner lambda
    // copies handler, because the press comes long after bind has returned.
    auto bind = [this](vb::Ref<vb::Button>& button, void (ClanCreateViewModel::*handler)()) {
        if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    bind(_badgeButton, &ClanCreateViewModel::OpenClanBadgeSelectPopup);
    bind(_clanTypeOpenButton, &ClanCreateViewModel::ClanTypeOpenSelected);
    bind(_clanTypeOnApplicationButton, &ClanCreateViewModel::ClanTypeOnApplicationSelected);
    bind(_clanTypePrivateButton, &ClanCreateViewModel::ClanTypeOnPrivateSelected);
    bind(_levelIncreaseButton, &ClanCreateViewModel::ClanRequiredLevelIncrease);
    bind(_levelDecreaseButton, &ClanCreateViewModel::ClanRequiredLevelDecrease);
    bind(_createClanButton, &ClanCreateViewModel::OnCreateClanPressed);
    bind(_cancelButton, &ClanCreateViewModel::OnCancelPressed);
    // Closing and cancelling share one handler, so both reset the form.
    bind(_closeButton, &ClanCreateViewModel::OnCancelPressed);
    // Kept as typed, so that the create button's look follows the texts.
    if (_clanTitleInputField) {
        _clanTitleInputField->onValueChanged.AddListener([this](const std::string&) { OnClanTitleEntered(); });
        _clanTitleInputField->onEndEdit.AddListener([this](const std::string&) { OnClanTitleEntered(); });
    }
    if (_clanDescriptionInputField) {
        _clanDescriptionInputField->onValueChanged.AddListener([this](const std::string&) { OnClanDescriptionEntered(); });
        _clanDescriptionInputField->onEndEdit.AddListener([this](const std::string&) { OnClanDescriptionEntered(); });
    }
}

// Null without a ConfigFinder; callers then fall back to limits of their own.
ClanConfig* ClanCreateViewModel::Limits() const {
    ConfigFinder* finder = ConfigFinder::Instance();
    return finder ? finder->ClanConfig() : nullptr;
}

vb::Image* ClanCreateViewModel::TypeImage(ClanType type) const {
    switch (type) {
        case ClanType::Open: return _clanTypeOpenImage.get();
        case ClanType::OnApplication: return _clanTypeOnApplicationImage.get();
        case ClanType::Private: return _clanTypePrivateImage.get();
    }
    // Reached only by a value outside the three cases; PaintTypes skips a null image.
    return nullptr;
}

void ClanCreateViewModel::Show() {
    Popup::Show();
    // Looked up on each opening; the methods that need a service look again if it was missing
    // here.
    _clansService = Service<ClansService>::Get();
    _uiManager = Service<UIService>::Get();
    SetDefaults();
}

// Puts the form back to its starting state; runs on opening and on cancel. The type and level are
// set before the methods that draw them, as PaintTypes and ShowLevel read the fields.
void ClanCreateViewModel::SetDefaults() {
    if (_clanTitleInputField) _clanTitleInputField->SetText("");
    if (_clanDescriptionInputField) _clanDescriptionInputField->SetText("");
    ConfigFinder* finder = ConfigFinder::Instance();
    ClanBadgesConfig* badges = finder ? finder->ClanBadgesConfig() : nullptr;
    _selectedBadgeConfig = badges ? badges->DefaultBadgeConfig : nullptr;
    if (_clanBadge) _clanBadge->Init(_selectedBadgeConfig);
    _selectedClanType = ClanType::Open;
    PaintTypes();
    ClanConfig* limits = Limits();
    _clanRequiredLevel = limits ? limits->DefaultClanLevel : 0;
    ShowLevel();
}

// Repaints all three images, so the type chosen before loses its colour without having to be
// remembered.
void ClanCreateViewModel::PaintTypes() {
    for (ClanType type : {ClanType::Open, ClanType::OnApplication, ClanType::Private})
        if (vb::Image* image = TypeImage(type))
            image->SetColor(type == _selectedClanType ? _selectedTypeColour : _unselectedTypeColour);
}

void ClanCreateViewModel::ShowLevel() {
    if (_clanRequiredLevelText) _clanRequiredLevelText->SetText(std::to_string(_clanRequiredLevel));
}

void ClanCreateViewModel::OnClanTitleEntered() {
    if (_clanTitleInputField) _clanTitle = _clanTitleInputField->text();
}

void ClanCreateViewModel::OnClanDescriptionEntered() {
    if (_clanDescriptionInputField) _clanDescription = _clanDescriptionInputField->text();
}

void ClanCreateViewModel::PlayCreateButtonState(const char* state) {
    // Recorded even when there is no graphic to fade, so that Update does not call again every
    // frame.
    _createButtonState = state;
    // "Disabled" greys the button half-way out; it still answers, so that a press says what is missing.
    if (vb::Graphic* g = _createClanButton ? _createClanButton->targetGraphic() : nullptr) {
        vb::Color c = g->color();
        c.a = _createButtonState == cDisabledState ? 0.5f : 1.0f;
        g->SetColor(c);
    }
}

// Compares with the recorded state and repaints only when the look has to change. A single space
// counts as text, since only empty strings disable the button.
void ClanCreateViewModel::Update() {
    if (_clanTitle.empty() || _clanDescription.empty()) {
        if (_createButtonState != cDisabledState) PlayCreateButtonState(cDisabledState);
    } else if (_createButtonState == cDisabledState) {
        PlayCreateButtonState(cEnabledState);
    }
}

void ClanCreateViewModel::OpenClanBadgeSelectPopup() {
    if (!_uiManager) _uiManager = Service<UIService>::Get();
    ViewStack* stack = _uiManager ? _uiManager->ViewStack() : nullptr;
    if (auto* chooser = stack ? stack->GetViewModelAndPushToTop<ClanBadgeSelectPopup>() : nullptr) {
        vb::Ref<ClanCreateViewModel> self(this);
        // The current badge goes along so that the chooser opens with its marker there; the answer
        // comes back only on OK.
        chooser->Show(
            [self](ClanBadge* badge) {
                if (self) self->ClanBadgeSelected(badge);
            },
            _selectedBadgeConfig);
    }
    UISounds::Play("GenericPopup");
}

void ClanCreateViewModel::ClanBadgeSelected(ClanBadge* badge) {
    // The chooser reports null when OK is pressed with nothing chosen; the form's badge then
    // stays.
    if (!badge) return;
    _selectedBadgeConfig = badge->ClanBadgeConfig();
    if (_clanBadge) _clanBadge->Init(_selectedBadgeConfig);
}

void ClanCreateViewModel::ClanTypeOpenSelected() {
    _selectedClanType = ClanType::Open;
    PaintTypes();
    UISounds::Play("GenericClick");
}

void ClanCreateViewModel::ClanTypeOnApplicationSelected() {
    _selectedClanType = ClanType::OnApplication;
    PaintTypes();
    UISounds::Play("GenericClick");
}

void ClanCreateViewModel::ClanTypeOnPrivateSelected() {
    _selectedClanType = ClanType::Private;
    PaintTypes();
    UISounds::Play("GenericTwoTone");
}

void ClanCreateViewModel::ClanRequiredLevelIncrease() {
    ClanConfig* limits = Limits();
    // Without limits the cap is one above the current level, so the step is never held back. With
    // a maximum of 20, level 19 goes to 20 and then stays: min(21, 20) is 20.
    const int most = limits ? limits->MaximumClanRequiredLevel : _clanRequiredLevel + 1;
    _clanRequiredLevel = std::min(_clanRequiredLevel + 1, most);
    ShowLevel();
    UISounds::Play("GenericTwoTone", 1.05f);
}

void ClanCreateViewModel::ClanRequiredLevelDecrease() {
    ClanConfig* limits = Limits();
    // The default level is also the floor: with a default of 1, pressing at 1 gives max(0, 1),
    // which is 1. Without limits the floor is 0.
    const int least = limits ? limits->DefaultClanLevel : 0;
    _clanRequiredLevel = std::max(_clanRequiredLevel - 1, least);
    ShowLevel();
    UISounds::Play("GenericTwoTone", 0.95f);
}

// Checks the title before the description, so with both empty only the title is asked for. The
// checks work on the kept texts, not on the fields.
void ClanCreateViewModel::OnCreateClanPressed() {
    if (!_clansService) _clansService = Service<ClansService>::Get();
    auto* toasts = Service<NotificationService>::Get();
    if (_clanTitle.empty()) {
        if (toasts) toasts->ShowFeedbackNotification("Clan title required!");
        return;
    }
    if (_clanDescription.empty()) {
        if (toasts) toasts->ShowFeedbackNotification("Clan description required!");
        return;
    }
    ::Pellow::ClanBadgeConfig* shown = _clanBadge ? _clanBadge->ClanBadgeConfig() : _selectedBadgeConfig;
    // The badge drawn on the form decides the id, and _selectedBadgeConfig is used only when the
    // form has no badge; with no configuration the id is empty.
    const std::string badgeId = shown ? shown->BadgeID : "";
    // Logged before the check below, so ignored repeat presses appear in the log too.
    vb::Log::Info("Attempting to create clan = Title: " + _clanTitle + ", Description: " + _clanDescription +
                  ", Badge: " + badgeId + ", Type: " + std::to_string(static_cast<int>(_selectedClanType)) +
                  ", Required Level: " + std::to_string(_clanRequiredLevel));
    // The form shows no spinner while it waits: a second tap before the answer must not send again.
    if (!_clansService || _creating) return;
    // Set before the call, since an answer given during CreateClan would clear the flag first and
    // a later set would leave it stuck.
    _creating = true;
    vb::Ref<ClanCreateViewModel> self(this);
    _clansService->CreateClan(
        _clanTitle, _clanDescription, badgeId, _selectedClanType, _clanRequiredLevel,
        [self] {
            // The form may be gone by the time of the answer, so self is checked before anything
            // is touched.
            if (!self) return;
            self->_creating = false;
            self->Hide();
            // The creator is in the new clan at once: the clans tab shows its chat.
            ClansService* clans = self->_clansService;
            UIService* ui = self->_uiManager ? self->_uiManager : Service<UIService>::Get();
            ViewStack* stack = ui ? ui->ViewStack() : nullptr;
            auto* tab = stack ? stack->GetViewModel<ClansTabViewModel>() : nullptr;
            // The chat opens only if the service already reports a current clan; otherwise the
            // form just closes.
            if (tab && clans && clans->CurrentClan()) tab->OpenClanChat(clans->CurrentClan());
        },
        [self](const PellowError& error) {
            if (!self) return;
            // Cleared before the early return below, so that the player can try again even when no
            // popup can be shown. The form is not hidden here and keeps its contents.
            self->_creating = false;
            if (!self->_uiManager) self->_uiManager = Service<UIService>::Get();
            if (!self->_uiManager) return;
            // A reply without a message (one too large to read) still says why, by its code.
            std::string text = error.ErrorMessage.value_or("");
            if (text.empty()) text = "The clan could not be created (" + error.PrettyErrorCode() + ")";
            self->_uiManager->ShowErrorPopup("Error", text);
        });
}

void ClanCreateViewModel::OnCancelPressed() {
    SetDefaults();
    Hide();
}

}  // namespace Pellow
