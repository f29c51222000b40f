#pragma once
#include "engine/core/Ref.h"
#include "ui/Popup.h"

namespace vb {
class Button;
class Text;
}  // namespace vb

namespace Pellow {

// Ways to invite friends: the share buttons (they only play a sound here) and the add-by-id popup.
class InviteFriendsPopup : public Popup {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void Invite(bool isClanInvite);
    void OnAddFriendByIDPressed();
    void OnSharePressed();

private:
    vb::Ref<vb::Text> _ourTitleText;
    vb::Ref<vb::Button> _addFriendByIDButton;
    vb::Ref<vb::Button> _closeButton;
    std::vector<vb::Ref<vb::Button>> _shareButtons;
    bool _isClanInvite = false;
};

}  // namespace Pellow
