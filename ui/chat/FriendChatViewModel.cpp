/*
 * Puts a friend or clan channel on screen by wiring a chat list and an input bar to a channel ID.
 * Each Show prepares the list once, points the input bar at the channel, and only then loads the
 * list and marks the channel seen. While the game is loading that last part is skipped, so it
 * takes another Show call to fill the list.
 */
#include "ui/chat/FriendChatViewModel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "online/social/SeenService.h"
#include "ui/chat/ChatInputArea.h"
#include "ui/chat/ChatScroller.h"

namespace Pellow {

VB_COMPONENT(FriendChatViewModel);
VB_COMPONENT(ClanChatViewModel);

using ServiceLocator::Service;

namespace {
// Having no loading controller counts as not loading.
bool Loading() {
    auto* loading = Service<LoadingController>::Get();
    return loading && loading->IsLoading();
}
}  // namespace

void FriendChatViewModel::Show(const std::string& channelID, const SenderProfile& friendProfile,
                               std::function<void()> onBackCallback) {
    ViewModel::Show();
    // The flag is set even when there is no list, so SetParts has to come before the first Show
    // for Init to run.
    if (!_initiated) {
        if (_chatScroller) _chatScroller->Init();
        _initiated = true;
        ++_initCount;
    }
    _channelID = channelID;
    _onBackCallback = std::move(onBackCallback);
    if (_nameText) {
        // Rich text goes off before the name is set, so markup in a display name shows as plain
        // characters.
        _nameText->SetSupportRichText(false);
        _nameText->SetText(friendProfile.DisplayName);
    }
    if (_chatInputArea) {
        _chatInputArea->Init(channelID, _chatScroller.get());
        _chatInputArea->ShowMessageButton(nullptr, nullptr);
    }
    if (Loading()) return;
    if (_chatScroller) _chatScroller->Show(channelID);
    if (auto* seen = Service<SeenService>::Get()) seen->SeenFriendChat(channelID);
}

void FriendChatViewModel::CloseChatPanel() {
    // Hiding the panel is left to the callback of the latest Show; with an empty one nothing
    // happens.
    if (_onBackCallback) _onBackCallback();
}

void ClanChatViewModel::Show(const std::string& clanChannelID) {
    ViewModel::Show();
    if (!_initiated) {
        if (_chatScroller) _chatScroller->Init();
        _initiated = true;
    }
    if (_chatInputArea) {
        _chatInputArea->Init(clanChannelID, _chatScroller.get());
        _chatInputArea->ShowMessageButton(nullptr, nullptr);
    }
    if (Loading()) return;
    if (_chatScroller) _chatScroller->Show(clanChannelID);
    if (auto* seen = Service<SeenService>::Get()) seen->SeenClanChat(clanChannelID);
}

}  // namespace Pellow
