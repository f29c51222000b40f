/*
 * Lets the player type an id, sends it as a friend request and reports the answer in a popup. Show
 * empties the field and locks the submit button, and OnInputChanged unlocks it once the text is
 * long enough. After an accepted request the friends list is refreshed, and only then does this
 * popup close and the success message appear. The callbacks fetch the services again instead of
 * keeping pointers from the time of the press.
 */
#include "ui/social/AddFriendByIDPopup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/settings/ChangeNameViewModel.h"

namespace Pellow {

VB_COMPONENT(AddFriendByIDPopup);

using ServiceLocator::Service;

void AddFriendByIDPopup::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_playerIDInput", _playerIDInput);
    io("_submitButton", _submitButton);
    io("_closeButton", _closeButton);
}

void AddFriendByIDPopup::Awake() {
    Popup::Awake();
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
    if (_submitButton) _submitButton->onClick.AddListener([this] { OnSubmit(); });
    if (_playerIDInput) _playerIDInput->onValueChanged.AddListener([this](const std::string&) { OnInputChanged(); });
}

void AddFriendByIDPopup::Show() {
    Popup::Show();
    // The text is cleared without a change event, so OnInputChanged does not run and the button
    // must be locked by hand on the next line.
    if (_playerIDInput) _playerIDInput->SetTextWithoutNotify("");
    if (_submitButton) _submitButton->SetInteractable(false);
}

void AddFriendByIDPopup::OnInputChanged() {
    const std::string text = _playerIDInput ? _playerIDInput->text() : std::string();
    if (!_submitButton) return;
    // The length is in UTF-16 units: "ab" gives 2 and keeps the button locked, "abc" gives 3 and
    // unlocks it. A character outside the basic plane counts as 2, so one of those plus a letter
    // is enough.
    const bool enough = ChangeNameViewModel::Utf16Length(text) >= cMinIdLength;
    _submitButton->SetInteractable(enough);
    // The "Normal" trigger: a submit button that can be pressed looks so at once.
    if (enough) _submitButton->PlayLook(vb::Selectable::State::Normal);
}

std::string AddFriendByIDPopup::TermOf(const std::optional<PellowErrorCode>& code) {
    // No game code at all is different from the code Unknown, which has its own term; it shares
    // its term with the codes the switch does not list.
    if (!code) return "could-not-find-player";
    switch (*code) {
        case PellowErrorCode::Unknown: return "unknown-error";
        case PellowErrorCode::FriendLimitReached: return "friend-limit-reached";
        case PellowErrorCode::FriendLimitReachedOnAdd: return "friend-limit-reached-on-add";
        case PellowErrorCode::FriendLimitReachedAfterReferral: return "friend-limit-reached-after-referral";
        case PellowErrorCode::PlayerOnBlockedList: return "player-on-blocked-list";
        case PellowErrorCode::AlreadyFriends: return "already-friends";
        case PellowErrorCode::CannotAddYourselfAsFriend: return "cannot-add-yourself-as-friend";
        case PellowErrorCode::AlreadySentFriendRequest: return "already-sent-friend-request";
        default: return "could-not-find-player";
    }
}

void AddFriendByIDPopup::OnSubmit() {
    if (_clanInvite) return;
    auto* ui = Service<UIService>::Get();
    auto* profiles = Service<ProfileService>::Get();
    if (!profiles) return;
    if (ui) ui->ShowSpinner();
    vb::Ref<AddFriendByIDPopup> self(this);
    const std::string id = _playerIDInput ? _playerIDInput->text() : std::string();
    profiles->ClientPlayerFriends().SendFriendRequest(
        id,
        [self] {
            auto* profiles = Service<ProfileService>::Get();
            if (!profiles) return;
            // The request went out: that is what the player hears, whatever the list refresh says.
            auto done = [self] {
                auto* ui = Service<UIService>::Get();
                if (ui) ui->HideSpinner();
                if (self) self->Hide();
                if (ui)
                    ui->ShowConfirmationPopup(vb::Localization::Get("success"),
                                              vb::Localization::Get("add-friend-request-success-body"));
            };
            // Both outcomes end in done, so a failed refresh is logged but the player still sees
            // the success message.
            profiles->ClientPlayerFriends().Refresh(false, done, [done](vb::hosted::BackendErrorCode code) {
                vb::Log::Error("The friends list did not refresh after a sent request: " + vb::EnumToString(code));
                done();
            });
        },
        [](const PellowError& error) {
            // This popup is not hidden on a refusal, so the typed id stays there to be corrected
            // and sent again.
            if (auto* ui = Service<UIService>::Get()) {
                ui->HideSpinner();
                ui->ShowErrorPopup(vb::Localization::Get("error"), vb::Localization::Get(TermOf(error.PellowErrorCode)));
            }
        });
}

}  // namespace Pellow
