/*
 * Declares the popup that joins a player's profile to the friend requests. It keeps the player and
 * the relation flags, while the controller it refers to does the drawing and the dropdown button
 * leads to the remaining options. Show is the entry that sets the player for the actions;
 * RefreshUI redraws and updates the flags.
 */
#pragma once
#include <memory>

#include "engine/core/Ref.h"
#include "ui/Popup.h"
#include "ui/social/ProfileStyle.h"

namespace vb {
class Button;
}

namespace Pellow {

class PellowProfile;
class ProfileDropdownButton;
class ProfileUIController;

// One player's profile with the friend actions that fit the relation, and the options (report,
// block, remove) of another player.
class ProfileViewModel : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    void Show(std::shared_ptr<PellowProfile> profile);
    // Redraws without opening the popup or changing _pellowProfile, which the friend actions use.
    void Init(std::shared_ptr<PellowProfile> profile) { RefreshUI(std::move(profile)); }
    void Hide() override;
    // Null is ignored and leaves the display and flags as they were.
    void RefreshUI(std::shared_ptr<PellowProfile> profile);

    void EditProfileNameButton();
    void OnChatButtonPressed();
    void OnAddFriendButtonPressed();
    void OnDeclineFriendInvitePressed();
    void OnRetractFriendInvitePressed();

    // The style the relation gives, first match wins.
    static ProfileStyle StyleOf(const PellowProfile& profile);
    bool ProfileOpen() const { return _profileOpen; }
    ProfileUIController* Controller() const { return _profileUIController.get(); }
    ProfileDropdownButton* DropdownButton() const { return _profileDropdownButton.get(); }
    const std::shared_ptr<PellowProfile>& Shown() const { return _pellowProfile; }

private:
    vb::Ref<ProfileUIController> _profileUIController;
    vb::Ref<ProfileDropdownButton> _profileDropdownButton;
    vb::Ref<vb::Button> _closeButton;
    vb::Ref<vb::Button> _addFriendButton;
    vb::Ref<vb::Button> _declineButton;
    vb::Ref<vb::Button> _retractButton;
    vb::Ref<vb::Button> _chatButton;
    vb::Ref<vb::Button> _editNameButton;
    bool _profileOpen = false;
    // The target of the friend actions, assigned in Show and kept after Hide.
    std::shared_ptr<PellowProfile> _pellowProfile;
    bool _isFriend = false;
    // Makes the add button accept an invite instead of sending one.
    bool _isUnconfirmedFriend = false;
    bool _isPendingFriend = false;
};

}  // namespace Pellow
