/*
 * Declares the invite popup, whose caller shows it and then calls Invite to choose between a
 * friend and a clan invite.
 */
#pragma once
#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

// Ways to invite friends: eight share buttons, which only answer with a sound, and the add-by-id popup.
class InviteFriendsPopup : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // Sets the title and passes the flag on to the add-by-id popup; it does not show this popup,
    // so Show has to be called as well.
    void Invite(bool isClanInvite);
    void OnAddFriendByIDPressed();
    void OnInviteByWhatsAppPressed();
    void OnInviteFacebookMessengerPressed();
    void OnInviteFacebookPressed();
    void OnInviteTwitterPressed();
    void OnInviteInstagramPressed();
    void OnInviteVKPressed();
    void OnInviteEmailPressed();
    void OnInviteSMSPressed();

    bool IsClanInvite() const { return _isClanInvite; }

private:
    // The shared end of the eight share handlers.
    void OnSharePressed();

    vb::Ref<vb::Text> _ourTitleText;
    vb::Ref<vb::Button> _addFriendByIDButton;
    vb::Ref<vb::Button> _closeButton;
    vb::Ref<vb::Button> _whatsAppButton;
    vb::Ref<vb::Button> _facebookMessengerButton;
    vb::Ref<vb::Button> _facebookButton;
    vb::Ref<vb::Button> _twitterButton;
    vb::Ref<vb::Button> _instagramButton;
    vb::Ref<vb::Button> _vkButton;
    vb::Ref<vb::Button> _emailButton;
    vb::Ref<vb::Button> _smsButton;
    // Holds the value from the latest Invite call, and false before the first.
    bool _isClanInvite = false;
};

}  // namespace Pellow
