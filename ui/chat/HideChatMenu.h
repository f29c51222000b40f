#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class FriendChatViewModel;

// The friend chat's back control: leaves the chat the way it was opened (its back callback). On the
// button's own object, so that a tap, or the back key through the button's "close" tag, leaves.
class HideChatMenu : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;

    void HideChatWindow();
    void SetChat(FriendChatViewModel* chat) { _friendChatViewModel = chat; }

private:
    vb::Ref<FriendChatViewModel> _friendChatViewModel;
};

}  // namespace Pellow
