/*
 * Connects the button on this object to the chat: a press goes through HideChatWindow to
 * CloseChatPanel, which runs the chat's back callback. Without a button or a chat, nothing
 * happens.
 */
#include "ui/chat/HideChatMenu.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "ui/chat/FriendChatViewModel.h"

namespace Pellow {

VB_COMPONENT(HideChatMenu);

void HideChatMenu::Serialize(vb::FieldIO& io) { io("_friendChatViewModel", _friendChatViewModel); }

void HideChatMenu::Awake() {
    vb::Ref<HideChatMenu> self(this);
    if (auto* button = GetComponent<vb::Button>())
        button->onClick.AddListener([self] {
            if (self) self->HideChatWindow();
        });
}

void HideChatMenu::HideChatWindow() {
    if (_friendChatViewModel) _friendChatViewModel->CloseChatPanel();
}

}  // namespace Pellow
