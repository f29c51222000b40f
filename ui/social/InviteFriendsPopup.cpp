/*
 * Drives the popup that offers ways to invite friends or clan members. Awake wires the buttons,
 * and Invite then sets the title and the kind of invite for the popup and for the add-by-id popup.
 * The add-by-id button brings that second popup to the front, while the share buttons all end in
 * the same sound.
 */
#include "ui/social/InviteFriendsPopup.h"

#include <utility>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/ViewStack.h"
#include "ui/social/AddFriendByIDPopup.h"

namespace Pellow {

VB_COMPONENT(InviteFriendsPopup);

void InviteFriendsPopup::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_ourTitleText", _ourTitleText);
    io("_addFriendByIDButton", _addFriendByIDButton);
    io("_closeButton", _closeButton);
    io("_whatsAppButton", _whatsAppButton);
    io("_facebookMessengerButton", _facebookMessengerButton);
    io("_facebookButton", _facebookButton);
    io("_twitterButton", _twitterButton);
    io("_instagramButton", _instagramButton);
    io("_vkButton", _vkButton);
    io("_emailButton", _emailButton);
    io("_smsButton", _smsButton);
}

void InviteFriendsPopup::Awake() {
    Popup::Awake();
    if (_addFriendByIDButton) _addFriendByIDButton->onClick.AddListener([this] { OnAddFriendByIDPressed(); });
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
    // Pairs each share button with its member function, so that one loop can wire them all. A new
    // share button needs a row here as well as its field and its entry in Serialize.
    const std::pair<vb::Button*, void (InviteFriendsPopup::*)()> shares[] = {
        {_whatsAppButton.get(), &InviteFriendsPopup::OnInviteByWhatsAppPressed},
        {_facebookMessengerButton.get(), &InviteFriendsPopup::OnInviteFacebookMessengerPressed},
        {_facebookButton.get(), &InviteFriendsPopup::OnInviteFacebookPressed},
        {_twitterButton.get(), &InviteFriendsPopup::OnInviteTwitterPressed},
        {_instagramButton.get(), &InviteFriendsPopup::OnInviteInstagramPressed},
        {_vkButton.get(), &InviteFriendsPopup::OnInviteVKPressed},
        {_emailButton.get(), &InviteFriendsPopup::OnInviteEmailPressed},
        {_smsButton.get(), &InviteFriendsPopup::OnInviteSMSPressed},
    };
    // The handler is copied into the listener because the table is local to Awake and gone by the
    // time a button is pressed. A button that is not set is skipped.
    for (const auto& share : shares)
        if (share.first) share.first->onClick.AddListener([this, handler = share.second] { (this->*handler)(); });
}

// Call this on each opening, as it decides the title and the flag: true looks up
// "clan-invite-title" and false looks up "invite-friends".
void InviteFriendsPopup::Invite(bool isClanInvite) {
    if (_ourTitleText) _ourTitleText->SetText(vb::Localization::Get(isClanInvite ? "clan-invite-title" : "invite-friends"));
    _isClanInvite = isClanInvite;
    auto* ui = ServiceLocator::Service<UIService>::Get();
    auto* stack = ui ? ui->ViewStack() : nullptr;
    // The kind of invite is passed on now, without bringing the add-by-id popup to the front,
    // because OnAddFriendByIDPressed later shows that popup without saying which kind it is.
    if (auto* byId = stack ? stack->GetViewModel<AddFriendByIDPopup>() : nullptr) byId->ClanInvite(isClanInvite);
    UISounds::Play("GenericPopup");
}

void InviteFriendsPopup::OnAddFriendByIDPressed() {
    auto* ui = ServiceLocator::Service<UIService>::Get();
    auto* stack = ui ? ui->ViewStack() : nullptr;
    // Unlike the lookup in Invite, this one also moves the popup to the top of the stack before it
    // is shown.
    if (auto* byId = stack ? stack->GetViewModelAndPushToTop<AddFriendByIDPopup>() : nullptr) byId->Show();
    UISounds::Play("GenericPopup");
}

// Sharing goes through no network of its own: each button only answers the press.
void InviteFriendsPopup::OnSharePressed() { UISounds::Play("GenericPopup"); }
// The handlers from here on have the same signature, which the member pointer type in Awake's
// table requires.
void InviteFriendsPopup::OnInviteByWhatsAppPressed() { OnSharePressed(); }
void InviteFriendsPopup::OnInviteFacebookMessengerPressed() { OnSharePressed(); }
void InviteFriendsPopup::OnInviteFacebookPressed() { OnSharePressed(); }
void InviteFriendsPopup::OnInviteTwitterPressed() { OnSharePressed(); }
void InviteFriendsPopup::OnInviteInstagramPressed() { OnSharePressed(); }
void InviteFriendsPopup::OnInviteVKPressed() { OnSharePressed(); }
void InviteFriendsPopup::OnInviteEmailPressed() { OnSharePressed(); }
void InviteFriendsPopup::OnInviteSMSPressed() { OnSharePressed(); }

}  // namespace Pellow
