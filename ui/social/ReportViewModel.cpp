/*
 * Collects a reason and an optional text for a report on one player and sends them to the profile
 * service. Show stores the player and runs OnDropdownChanged, which also runs on each new choice:
 * it turns the dropdown index into a reason, rewrites the texts and enables the report button only
 * for a real reason. ReportPlayer then sends what is stored and closes the popup on success.
 */
#include "ui/social/ReportViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"

namespace Pellow {

VB_COMPONENT(ReportViewModel);

using ServiceLocator::Service;

void ReportViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_reportTitle", _reportTitle);
    io("_reportHeaderText", _reportHeaderText);
    io("_reportButtonText", _reportButtonText);
    io("_userPlaceholderText", _userPlaceholderText);
    io("_reportDropdown", _reportDropdown);
    io("_reportButton", _reportButton);
    io("_userTextInputfield", _userTextInputfield);
    io("_closeButton", _closeButton);
}

void ReportViewModel::Awake() {
    Popup::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
    if (_reportButton) _reportButton->onClick.AddListener([this] { ReportPlayer(); });
    if (_reportDropdown) _reportDropdown->onValueChanged.AddListener([this](int) { OnDropdownChanged(); });
    // The header names the reported player: their name is text, never markup.
    if (_reportHeaderText) _reportHeaderText->SetSupportRichText(false);
}

void ReportViewModel::Show(std::shared_ptr<PellowProfile> profile) {
    Popup::Show();
    _playerToReport = std::move(profile);
    // Kept apart from the profile so that a later dropdown change can rebuild the header; it is
    // empty without a player.
    _reportedPlayerName = _playerToReport ? _playerToReport->DisplayName() : std::string();
    // The header has to name the new player even if the dropdown value does not change.
    OnDropdownChanged();
}

void ReportViewModel::OnDropdownChanged() {
    if (_reportTitle) _reportTitle->SetText(vb::Localization::Get("report-title"));
    _reportHeader = vb::Localization::Get("report-player");
    if (_userPlaceholderText) _userPlaceholderText->SetText(vb::Localization::Get("report-placeholder"));
    if (_reportButtonText) _reportButtonText->SetText(vb::Localization::Get("report-button"));
    const int index = _reportDropdown ? _reportDropdown->value() : 0;
    // The index is cast straight to the enum, so the dropdown's entries must stand in the order of
    // the ReportReason values. Anything outside 0 to 3 becomes None: index 7, for example,
    // disables the button.
    _chosenReason = index >= 0 && index <= 3 ? static_cast<ReportReason>(index) : ReportReason::None;
    if (_chosenReason == ReportReason::None) {
        // This is what holds back a report without a reason, as ReportPlayer does not test
        // _chosenReason itself.
        if (_reportButton) _reportButton->SetInteractable(false);
        if (_reportHeaderText) _reportHeaderText->SetText(vb::Localization::Get("report-none"));
        return;
    }
    UpdateReasonText("report-OptionA");
}

void ReportViewModel::UpdateReasonText(const std::string& term) {
    // Needed because an earlier None may have disabled the button.
    if (_reportButton) _reportButton->SetInteractable(true);
    if (_reportHeaderText)
        _reportHeaderText->SetText(vb::Localization::FormatText(vb::Localization::Get(term),
                                                                {_reportedPlayerName, vb::EnumToString(_chosenReason)}));
}

void ReportViewModel::ReportPlayer() {
    // A missing input field gives an empty text, and the report is still sent.
    _reportAdditionalInfo = _userTextInputfield ? _userTextInputfield->text() : std::string();
    auto* ui = Service<UIService>::Get();
    auto* profiles = Service<ProfileService>::Get();
    if (!profiles || !_playerToReport) return;
    if (ui) ui->ShowSpinner();
    // The player may close the popup before the reply, so the success callback tests this
    // reference before hiding it.
    vb::Ref<ReportViewModel> self(this);
    // The reason goes with the report: a report without it tells the moderators nothing.
    profiles->ReportPlayer(
        _reportAdditionalInfo, _playerToReport->MasterPlayerID(), vb::EnumToString(_chosenReason),
        [self] {
            auto* ui = Service<UIService>::Get();
            if (ui) ui->HideSpinner();
            // Hidden before the confirmation is shown, so the message does not appear with the
            // finished form still open.
            if (self) self->Hide();
            if (ui) ui->ShowConfirmationPopup(vb::Localization::Get("success"), vb::Localization::Get("report-player-success-body"));
        },
        [](vb::hosted::BackendErrorCode) {
            // The error code is not used: each failure shows the same localized text.
            auto* ui = Service<UIService>::Get();
            if (!ui) return;
            ui->HideSpinner();
            ui->ShowErrorPopup(vb::Localization::Get("error"), vb::Localization::Get("report-player-error-body"));
        });
}

}  // namespace Pellow
