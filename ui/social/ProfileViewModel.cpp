/*
 * Shows one player's profile and runs the friend actions on it. Show stores the player and calls
 * RefreshUI, which reads the relation, passes the profile to the options button and lets the
 * controller draw it. Accepting, sending, declining and retracting follow one path: check the
 * services and the player, show a spinner, send the request, then hide the spinner and report the
 * result from the callback. The relation flags set by RefreshUI decide what the add button sends.
 */
#include "ui/social/ProfileViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/ViewStack.h"
#include "ui/settings/ChangeNameViewModel.h"
#include "ui/social/ProfileDropdownButton.h"
#include "ui/social/ProfileUIController.h"

namespace Pellow {

VB_COMPONENT(ProfileViewModel);

using ServiceLocator::Service;

namespace {
UIService* UI() { return Service<UIService>::Get(); }
// Null when the profile service is not registered; the friend actions test this before they show a
// spinner.
ClientPlayerFriends* FriendsList() {
    auto* profiles = Service<ProfileService>::Get();
    return profiles ? &profiles->ClientPlayerFriends() : nullptr;
}
// The error text follows the localized term directly, so a separator has to be part of the term.
std::string ErrorBody(const char* term, const PellowError& error) { return vb::Localization::Get(term) + error.ToString(); }
}  // namespace

void ProfileViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_profileUIController", _profileUIController);
    io("_profileDropdownButton", _profileDropdownButton);
    io("_closeButton", _closeButton);
    io("_addFriendButton", _addFriendButton);
    io("_declineButton", _declineButton);
    io("_retractButton", _retractButton);
    io("_chatButton", _chatButton);
    io("_editNameButton", _editNameButton);
}

void ProfileViewModel::Awake() {
    Popup::Awake();
    // Lets other code find this popup through the service locator; OnDestroy takes the entry out
    // again so that no pointer to a destroyed popup stays there.
    Service<ProfileViewModel>::Register(this);
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
    if (_addFriendButton) _addFriendButton->onClick.AddListener([this] { OnAddFriendButtonPressed(); });
    if (_declineButton) _declineButton->onClick.AddListener([this] { OnDeclineFriendInvitePressed(); });
    if (_retractButton) _retractButton->onClick.AddListener([this] { OnRetractFriendInvitePressed(); });
    if (_chatButton) _chatButton->onClick.AddListener([this] { OnChatButtonPressed(); });
    if (_editNameButton) _editNameButton->onClick.AddListener([this] { EditProfileNameButton(); });
}

void ProfileViewModel::OnDestroy() { Service<ProfileViewModel>::Unregister(this, true); }

// A null profile still opens the popup, but RefreshUI then leaves the old contents in place and
// the friend actions return early.
void ProfileViewModel::Show(std::shared_ptr<PellowProfile> profile) {
    Popup::Show();
    _pellowProfile = profile;
    RefreshUI(std::move(profile));
}

void ProfileViewModel::Hide() {
    Popup::Hide();
    _profileOpen = false;
}

// The own profile is tested first, so it wins over any friend entry. A player without an entry, or
// with a status outside the three cases, counts as a plain Player; a Pending entry gives
// PendingFriend, whose table row shows the invite sent button.
ProfileStyle ProfileViewModel::StyleOf(const PellowProfile& profile) {
    if (profile.IsOurProfile()) return ProfileStyle::SelfPlayer;
    const PlayerFriend* data = profile.GetPlayerFriend();
    if (!data) return ProfileStyle::Player;
    switch (data->Status()) {
        case FriendStatus::Friend: return ProfileStyle::Friend;
        case FriendStatus::Pending: return ProfileStyle::PendingFriend;
        case FriendStatus::Unconfirmed: return ProfileStyle::UnconfirmedFriend;
    }
    return ProfileStyle::Player;
}

void ProfileViewModel::RefreshUI(std::shared_ptr<PellowProfile> profile) {
    if (!profile) return;
    // Read afresh on each call, so a refresh after a request picks up the status the profile
    // reports by then. Without an entry all three flags become false.
    const PlayerFriend* data = profile->GetPlayerFriend();
    _isFriend = data && data->Status() == FriendStatus::Friend;
    _isUnconfirmedFriend = data && data->Status() == FriendStatus::Unconfirmed;
    _isPendingFriend = data && data->Status() == FriendStatus::Pending;
    _profileOpen = true;
    // The options must act on the same player as the one drawn below.
    if (_profileDropdownButton) _profileDropdownButton->Init(profile);
    if (_profileUIController) {
        _profileUIController->TitleAvatarSetup(profile);
        _profileUIController->ClanCheck();
        _profileUIController->ProfileType(StyleOf(*profile));
    }
}

void ProfileViewModel::EditProfileNameButton() {
    auto* stack = UI() ? UI()->ViewStack() : nullptr;
    if (auto* popup = stack ? stack->GetViewModelAndPushToTop<ChangeNameViewModel>() : nullptr) popup->Show();
    UISounds::Play("ChangeDisplayName");
}

void ProfileViewModel::OnChatButtonPressed() { vb::Log::Error("OnChatButtonPressed()"); }

// One button serves two requests: for an unconfirmed friend it accepts the invite they sent,
// otherwise it sends a new one. The sound comes before the checks, so a press is heard even when
// no request can go out.
void ProfileViewModel::OnAddFriendButtonPressed() {
    UISounds::Play("GenericPopup");
    auto* friends = FriendsList();
    if (!friends || !_pellowProfile) return;
    // Shown only after the checks, because an early return would leave it with no callback to hide
    // it.
    if (UI()) UI()->ShowSpinner();
    // Shared by both requests. It captures nothing and looks the UI service up again, so it
    // depends neither on this popup nor on a pointer taken before the request.
    auto fail = [](const PellowError& error) {
        if (!UI()) return;
        UI()->HideSpinner();
        UI()->ShowErrorPopup(vb::Localization::Get("error"), ErrorBody("add-friend-error-body", error));
    };
    // The reply may arrive after the popup is gone, so the callback tests this reference before
    // using it.
    vb::Ref<ProfileViewModel> self(this);
    // The callback's own copy keeps the profile alive until the reply and stays with the player
    // the request was about, even if Show has replaced _pellowProfile meanwhile.
    auto shown = _pellowProfile;
    if (_isUnconfirmedFriend) {
        friends->AcceptFriendInvite(
            shown->MasterPlayerID(),
            [self, shown] {
                if (UI()) UI()->HideSpinner();
                // Redraws the buttons for the new relation before the confirmation covers the
                // popup.
                if (self) self->RefreshUI(shown);
                if (UI()) UI()->ShowConfirmationPopup(vb::Localization::Get("success"), vb::Localization::Get("add-friend-success-body"));
            },
            fail);
        return;
    }
    friends->SendFriendRequest(
        shown->MasterPlayerID(),
        [] {
            if (!UI()) return;
            UI()->HideSpinner();
            UI()->ShowConfirmationPopup(vb::Localization::Get("success"), vb::Localization::Get("add-friend-request-success-body"));
        },
        fail);
}

void ProfileViewModel::OnDeclineFriendInvitePressed() {
    auto* friends = FriendsList();
    if (!friends || !_pellowProfile) return;
    if (UI()) UI()->ShowSpinner();
    vb::Ref<ProfileViewModel> self(this);
    auto shown = _pellowProfile;
    friends->RejectFriendRequest(
        shown->MasterPlayerID(),
        [self, shown] {
            if (self) {
                self->Hide();
                self->RefreshUI(shown);
            }
            // The popup is updated before this check, so a missing UI service costs only the
            // spinner and message handling.
            if (!UI()) return;
            UI()->HideSpinner();
            // A success is confirmed, not sounded as an error.
            UI()->ShowConfirmationPopup(vb::Localization::Get("success"), vb::Localization::Get("decline-friend-success-body"));
        },
        [](const PellowError& error) {
            if (!UI()) return;
            UI()->HideSpinner();
            UI()->ShowErrorPopup(vb::Localization::Get("error"), ErrorBody("decline-friend-error-body", error));
        });
}

// Takes back an invite the local player sent. The popup stays open and is redrawn, so the buttons
// can follow the relation that is left.
void ProfileViewModel::OnRetractFriendInvitePressed() {
    auto* friends = FriendsList();
    if (!friends || !_pellowProfile) return;
    if (UI()) UI()->ShowSpinner();
    vb::Ref<ProfileViewModel> self(this);
    auto shown = _pellowProfile;
    friends->RetractFriendInvite(
        shown->MasterPlayerID(),
        [self, shown] {
            if (self) self->RefreshUI(shown);
            if (!UI()) return;
            UI()->HideSpinner();
            UI()->ShowConfirmationPopup(vb::Localization::Get("success"), vb::Localization::Get("retract-friend-success-body"));
        },
        [](const PellowError& error) {
            if (!UI()) return;
            UI()->HideSpinner();
            UI()->ShowErrorPopup(vb::Localization::Get("error"), ErrorBody("retract-friend-error-body", error));
        });
}

}  // namespace Pellow
