#pragma once
#include "engine/core/Ref.h"
#include "ui/ViewModel.h"
#include "ui/social/ProfileButtonWidget.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

class FriendScroller;
class ProfileService;

// The friends tab's list: the local player's own row, the count line and the list of invites and
// friends, redrawn whenever the friends list changes.
class FriendsListViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show(ProfileButtonWidget::OpenChat onOpenChatCallback);
    void OnRefreshFriends();
    void OnInviteFriendsPressed();

    FriendScroller* Scroller() const { return _friendScroller.get(); }
    vb::Text* FriendsOnlineText() const { return _friendsOnlineText.get(); }
    ProfileButtonWidget* OwnRow() const { return _profileButton.get(); }

private:
    vb::Ref<ProfileButtonWidget> _profileButton;
    vb::Ref<vb::Text> _friendsOnlineText;
    vb::Ref<FriendScroller> _friendScroller;
    vb::Ref<vb::Button> _inviteFriendsButton;
    // A handle: the profile service may go before this screen does.
    vb::Ref<ProfileService> _profileService;
    int _subscription = 0;
    bool _initiated = false;
};

}  // namespace Pellow
