/*
 * Fills the profile popup with one player's name, ID and avatar and switches its parts to fit the
 * relation. The steps are separate calls: TitleAvatarSetup stores the profile and writes the
 * texts, ClanCheck follows the title data, and ProfileType applies a table of visibility flags.
 * The stored profile is read again later, when the copy button puts its ID on the clipboard.
 */
#include "ui/social/ProfileUIController.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Clipboard.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "online/backend/PellowProfile.h"
#include "ui/UISounds.h"
#include "ui/avatar/AvatarDisplay.h"
#include "ui/widgets/NotificationService.h"

namespace Pellow {

VB_COMPONENT(ProfileUIController);

namespace {
vb::GameObject* ObjectOf(const vb::Ref<vb::Button>& button) { return button ? button->gameObject() : nullptr; }
// Unset objects are skipped, so a layout may leave out a button or container.
void Switch(vb::GameObject* object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

void ProfileUIController::Serialize(vb::FieldIO& io) {
    io("_titleText", _titleText);
    io("_usernameText", _usernameText);
    io("_localizedPlayerIDTag", _localizedPlayerIDTag);
    io("_playerID", _playerID);
    io("_selfProfileUsernameText", _selfProfileUsernameText);
    io("_selfProfileContainer", _selfProfileContainer);
    io("_otherProfileContainer", _otherProfileContainer);
    io("_clanContainer", _clanContainer);
    io("_addFriendButton", _addFriendButton);
    io("_chatButton", _chatButton);
    io("_inviteSentButton", _inviteSentButton);
    io("_declineFriendInviteButton", _declineFriendInviteButton);
    io("_copyIDButton", _copyIDButton);
    io("_avatarDisplay", _avatarDisplay);
}

void ProfileUIController::Awake() {
    // Another player's name is text, never markup.
    for (auto* t : {_titleText.get(), _usernameText.get(), _selfProfileUsernameText.get()})
        if (t) t->SetSupportRichText(false);
    if (_copyIDButton) _copyIDButton->onClick.AddListener([this] { CopyIDToClipboard(); });
}

// The buttons are handed out as their game objects, null when unset, because ProfileType shows and
// hides whole objects.
vb::GameObject* ProfileUIController::AddFriendButton() const { return ObjectOf(_addFriendButton); }
vb::GameObject* ProfileUIController::ChatButton() const { return ObjectOf(_chatButton); }
vb::GameObject* ProfileUIController::InviteSentButton() const { return ObjectOf(_inviteSentButton); }
vb::GameObject* ProfileUIController::DeclineFriendInviteButton() const { return ObjectOf(_declineFriendInviteButton); }

// A null profile is stored too: copying the ID then does nothing, while the texts and avatar keep
// what they showed before.
void ProfileUIController::TitleAvatarSetup(std::shared_ptr<PellowProfile> profile) {
    _pellowProfile = std::move(profile);
    if (!_pellowProfile) return;
    _localizedProfileTitle = vb::Localization::Get("profile-title");
    // The localized part is appended as it is, so a space or possessive must come from the term:
    // "Ann" with a term reading "'s profile" gives "Ann's profile".
    if (_titleText) _titleText->SetText(_pellowProfile->DisplayName() + _localizedProfileTitle);
    if (_localizedPlayerIDTag) _localizedPlayerIDTag->SetText(vb::Localization::Get("profile-playerID"));
    if (_playerID) _playerID->SetText(_pellowProfile->MasterPlayerID());
    if (_usernameText) _usernameText->SetText(_pellowProfile->DisplayName());
    if (_selfProfileUsernameText) _selfProfileUsernameText->SetText(_pellowProfile->DisplayName());
    if (_avatarDisplay) _avatarDisplay->Init(_pellowProfile);
}

void ProfileUIController::ClanCheck() {
    const auto& clans = TitleDataService::PellowTitleData().Features.SocialFeatures.Clans;
    // Any state other than Live hides the clan section.
    Switch(_clanContainer.get(), clans.State == TDFeatureState::FeatureState::Live);
}

void ProfileUIController::CopyIDToClipboard() {
    if (!_pellowProfile) return;
    vb::Clipboard::SetText(_pellowProfile->MasterPlayerID());
    // The text is already on the clipboard here, so without a notification service only the
    // message is lost.
    if (auto* toasts = ServiceLocator::Service<NotificationService>::Get())
        toasts->ShowFeedbackNotification(vb::Localization::Get("copied-to-clipboard"));
    UISounds::Play("CopyIDToClipboard");
}

// Applies one table row, picked by the enum's numeric value. UnconfirmedFriend is 3, so its row
// shows add friend, decline and the other player's container and hides the rest; add friend serves
// as accept there. A new or renumbered style needs the table and the range check changed with it.
void ProfileUIController::ProfileType(::Pellow::ProfileStyle style) {
    // add friend, invite sent, decline invite, chat, own container, other container
    static constexpr bool cTable[5][6] = {
        {false, false, false, false, true, false},  // SelfPlayer
        {false, false, false, true, false, true},   // Friend
        {false, true, false, false, false, true},   // PendingFriend
        {true, false, true, false, false, true},    // UnconfirmedFriend
        {true, false, false, false, false, true},   // Player
    };
    const int row = static_cast<int>(style);
    // Returning before the style is stored keeps _profileStyle in step with the buttons on screen.
    if (row < 0 || row > 4) return;
    _profileStyle = style;
    Switch(AddFriendButton(), cTable[row][0]);
    Switch(InviteSentButton(), cTable[row][1]);
    Switch(DeclineFriendInviteButton(), cTable[row][2]);
    Switch(ChatButton(), cTable[row][3]);
    Switch(_selfProfileContainer.get(), cTable[row][4]);
    Switch(_otherProfileContainer.get(), cTable[row][5]);
}

}  // namespace Pellow
