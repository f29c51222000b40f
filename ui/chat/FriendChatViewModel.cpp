/*
 * Opens a friend's chat in a fixed order: one-time scroller setup, the friend's name, the input
 * bar, a request for the avatar, then the history and the seen mark. The avatar arrives through a
 * callback and is matched against _channelID. CloseChatPanel hands control back through the
 * callback given to Show.
 */
#include "ui/chat/FriendChatViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "online/messaging/MessagingService.h"
#include "online/social/SeenService.h"
#include "ui/chat/ChatInputArea.h"
#include "ui/chat/ChatRowArt.h"
#include "ui/chat/ChatScroller.h"

namespace Pellow {

VB_COMPONENT(FriendChatViewModel);

using ServiceLocator::Service;

void FriendChatViewModel::Serialize(vb::FieldIO& io) {
    io("_chatScroller", _chatScroller);
    io("_avatarDisplay", _avatarDisplay);
    io("_chatInputArea", _chatInputArea);
    io("_nameText", _nameText);
}

void FriendChatViewModel::Show(const std::string& channelID, const SenderProfile& friendProfile,
                               std::function<void()> onBackCallback) {
    ViewModel::Show();
    if (!_initiated) {
        if (_chatScroller) _chatScroller->Init();
        _initiated = true;
        ++_initCount;
    }
    _channelID = channelID;
    _onBackCallback = std::move(onBackCallback);
    if (_nameText) {
        // With rich text off, tags in a display name show as plain characters instead of styling
        // the label.
        _nameText->SetSupportRichText(false);
        _nameText->SetText(friendProfile.DisplayName);
    }
    if (_chatInputArea) {
        _chatInputArea->Init(channelID, _chatScroller.get());
        _chatInputArea->ShowMessageButton(nullptr, nullptr);
    }
    // Hidden until the profile arrives, so the previous friend's picture does not stay up under
    // the new name.
    if (_avatarDisplay) _avatarDisplay->SetActive(false);
    if (auto* messaging = Service<MessagingService>::Get()) {
        vb::Ref<FriendChatViewModel> self(this);
        std::string shown = channelID;
        messaging->GetPlayerProfile(friendProfile.TitlePlayerId, [self, shown](const SenderProfile& profile) {
            // A late answer is dropped: if chat A asks and chat B opens first, _channelID is B
            // while shown is A.
            if (self && self->_channelID == shown) ChatRowArt::FillAvatar(self->_avatarDisplay.get(), profile);
        });
    }
    auto* loading = Service<LoadingController>::Get();
    if (loading && loading->IsLoading()) return;
    if (_chatScroller) _chatScroller->Show(channelID);
    if (auto* seen = Service<SeenService>::Get()) seen->SeenFriendChat(channelID);
}

void FriendChatViewModel::CloseChatPanel() {
    if (_onBackCallback) _onBackCallback();
}

}  // namespace Pellow
