/*
 * Declares the display half of the profile popup: it holds references to the texts, buttons and
 * containers and the profile they describe, but sends no friend requests itself. The owner passes
 * a profile to TitleAvatarSetup and the matching style to ProfileType, and repeats both when the
 * player or the relation changes.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/social/ProfileStyle.h"

namespace vb {
class Button;
class GameObject;
class Text;
}  // namespace vb

namespace Pellow {

// Inside the class the accessor of the same name hides this type, which is why it is written there
// with ::Pellow::.
class AvatarDisplay;
class PellowProfile;

// The profile popup's texts and the buttons and containers each relation shows.
class ProfileUIController : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    // Does not touch the buttons; their visibility follows only from ProfileType.
    void TitleAvatarSetup(std::shared_ptr<PellowProfile> profile);
    void ClanCheck();
    void CopyIDToClipboard();
    // A value outside the five styles changes nothing.
    void ProfileType(ProfileStyle style);

    ::Pellow::ProfileStyle ProfileStyle() const { return _profileStyle; }
    // The pointer accessors return null for a reference that was not set.
    vb::Text* TitleText() const { return _titleText.get(); }
    vb::Text* PlayerID() const { return _playerID.get(); }
    vb::Text* UsernameText() const { return _usernameText.get(); }
    vb::GameObject* AddFriendButton() const;
    vb::GameObject* ChatButton() const;
    vb::GameObject* InviteSentButton() const;
    vb::GameObject* DeclineFriendInviteButton() const;
    vb::GameObject* SelfProfileContainer() const { return _selfProfileContainer.get(); }
    vb::GameObject* OtherProfileContainer() const { return _otherProfileContainer.get(); }
    ::Pellow::AvatarDisplay* AvatarDisplay() const { return _avatarDisplay.get(); }

private:
    ::Pellow::ProfileStyle _profileStyle = ProfileStyle::Player;
    vb::Ref<vb::Text> _titleText;
    vb::Ref<vb::Text> _usernameText;
    vb::Ref<vb::Text> _localizedPlayerIDTag;
    vb::Ref<vb::Text> _playerID;
    vb::Ref<vb::Text> _selfProfileUsernameText;
    vb::Ref<vb::GameObject> _selfProfileContainer;
    vb::Ref<vb::GameObject> _otherProfileContainer;
    vb::Ref<vb::GameObject> _clanContainer;
    vb::Ref<vb::Button> _addFriendButton;
    vb::Ref<vb::Button> _chatButton;
    vb::Ref<vb::Button> _inviteSentButton;
    vb::Ref<vb::Button> _declineFriendInviteButton;
    vb::Ref<vb::Button> _copyIDButton;
    vb::Ref<::Pellow::AvatarDisplay> _avatarDisplay;
    std::shared_ptr<PellowProfile> _pellowProfile;
    // Only the part that follows the name in the title, without the name itself.
    std::string _localizedProfileTitle;
};

}  // namespace Pellow
