#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "online/social/PellowClan.h"
#include "ui/ViewModel.h"
#include "ui/chat/ChatInputArea.h"
#include "ui/chat/ChatScroller.h"

namespace Pellow {

class ClanInfoArea;
class ClansTabViewModel;

// The clan's chat under the clan's header, the same way as a friend's on the clan channel.
class ClanChatViewModel : public ViewModel {
public:
    void Serialize(vb::FieldIO& io) override;

    using ViewModel::Show;
    void Show(const std::string& clanChannelID);
    // The clan's chat with its header filled, opened by the clans tab.
    void Show(const PellowClanPtr& clan, ClansTabViewModel* owner);
    ClanInfoArea* InfoArea() const;
    ClansTabViewModel* Owner() const { return _owner.get(); }
    const PellowClanPtr& Clan() const { return _clan; }
    void SetParts(ChatScroller* list, ChatInputArea* input) { _chatScroller = list, _chatInputArea = input; }
    ChatScroller* Scroller() const { return _chatScroller.get(); }
    ChatInputArea* InputArea() const { return _chatInputArea.get(); }

private:
    vb::Ref<ChatScroller> _chatScroller;
    vb::Ref<vb::GameObject> _chatContainer;
    vb::Ref<ChatInputArea> _chatInputArea;
    vb::Ref<vb::GameObject> _clanInfoArea;  // the clan's header, filled by the clan screens
    vb::Ref<ClansTabViewModel> _owner;
    PellowClanPtr _clan;
    bool _initiated = false;
};

}  // namespace Pellow
