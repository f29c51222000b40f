#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "online/messaging/MessagingTypes.h"
#include "ui/ViewModel.h"
#include "ui/chat/ChatInputArea.h"
#include "ui/chat/ChatScroller.h"

namespace Pellow {

// One friend's chat: the friend's name over the list and the input bar. Showing it loads the history,
// listens for new messages and marks the channel seen (unless the game is still loading).
class FriendChatViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;

    using ViewModel::Show;
    void Show(const std::string& channelID, const SenderProfile& friendProfile, std::function<void()> onBackCallback);
    void CloseChatPanel();
    void SetParts(ChatScroller* list, ChatInputArea* input, vb::Text* name) { _chatScroller = list, _chatInputArea = input, _nameText = name; }
    ChatScroller* Scroller() const { return _chatScroller.get(); }
    ChatInputArea* InputArea() const { return _chatInputArea.get(); }
    vb::Text* NameText() const { return _nameText.get(); }
    vb::GameObject* AvatarDisplay() const { return _avatarDisplay.get(); }
    const std::string& ChannelID() const { return _channelID; }
    int initCount() const { return _initCount; }

private:
    vb::Ref<ChatScroller> _chatScroller;
    vb::Ref<vb::GameObject> _avatarDisplay;  // shown only when there is an avatar to draw
    vb::Ref<ChatInputArea> _chatInputArea;
    vb::Ref<vb::Text> _nameText;
    std::string _channelID;
    std::function<void()> _onBackCallback;
    bool _initiated = false;
    int _initCount = 0;
};

}  // namespace Pellow
