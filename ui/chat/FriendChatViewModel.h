#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "online/messaging/MessagingTypes.h"
#include "engine/ui/Text.h"
#include "ui/ViewModel.h"
#include "ui/chat/ChatInputArea.h"
#include "ui/chat/ChatScroller.h"

namespace Pellow {

// One friend's chat: the friend's name over the list and the input bar. Showing it loads the history,
// listens for new messages and marks the channel seen (unless the game is still loading).
class FriendChatViewModel : public ViewModel {
public:
    using ViewModel::Show;
    void Show(const std::string& channelID, const SenderProfile& friendProfile, std::function<void()> onBackCallback);
    void CloseChatPanel();
    void SetParts(ChatScroller* list, ChatInputArea* input, vb::Text* name) { _chatScroller = list, _chatInputArea = input, _nameText = name; }
    int initCount() const { return _initCount; }

private:
    vb::Ref<ChatScroller> _chatScroller;
    vb::Ref<ChatInputArea> _chatInputArea;
    vb::Ref<vb::Text> _nameText;
    std::string _channelID;
    std::function<void()> _onBackCallback;
    bool _initiated = false;
    int _initCount = 0;
};

// The clan's chat, the same way on the clan channel.
class ClanChatViewModel : public ViewModel {
public:
    using ViewModel::Show;
    void Show(const std::string& clanChannelID);
    void SetParts(ChatScroller* list, ChatInputArea* input) { _chatScroller = list, _chatInputArea = input; }

private:
    vb::Ref<ChatScroller> _chatScroller;
    vb::Ref<ChatInputArea> _chatInputArea;
    bool _initiated = false;
};

}  // namespace Pellow
