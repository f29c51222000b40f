#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/errors/PellowError.h"
#include "ui/social/ProfileButtonWidget.h"

namespace vb {
class Button;
class GameObject;
}  // namespace vb

namespace Pellow {

class NotificationBadge;

// The action side of a profile row: the new-messages badge of a friend, accept and decline of an
// invite, or the claim of a referral reward.
class ProfileBarWidgetArea : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Show(ProfileButtonWidget* row, ProfileButtonWidget::Mode mode);
    void OnAcceptFriendInvite();
    void OnDeclineFriendInvite();
    void OnClaimReferralReward();
    void OnAddFriend() {}

    vb::GameObject* MessageArea() const { return _messageArea.get(); }
    vb::GameObject* InviteArea() const { return _inviteArea.get(); }
    vb::GameObject* ClaimRewardArea() const { return _claimRewardArea.get(); }
    // The body of the row's error dialog: the backend code's name, else the game code's.
    static std::string FailureName(const PellowError& error);

private:
    vb::Ref<vb::GameObject> _messageArea;
    vb::Ref<vb::GameObject> _inviteArea;
    vb::Ref<vb::GameObject> _addFriendArea;
    vb::Ref<vb::GameObject> _claimRewardArea;
    vb::Ref<vb::Button> _claimRewardButton;
    vb::Ref<vb::Button> _acceptButton;
    vb::Ref<vb::Button> _declineButton;
    vb::Ref<NotificationBadge> _newMessagesBadge;
    vb::Ref<ProfileButtonWidget> _profileButtonWidget;
};

}  // namespace Pellow
