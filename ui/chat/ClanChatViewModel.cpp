/*
 * Opens a clan's chat by joining the header, the message list and the input area on one channel.
 * The overload that takes a clan fills the header and passes the clan's channel ID to the other,
 * which prepares the parts and loads the history.
 */
#include "ui/chat/ClanChatViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/services/Service.h"
#include "online/social/SeenService.h"
#include "ui/clans/ClanInfoArea.h"
#include "ui/clans/ClansTabViewModel.h"

namespace Pellow {

VB_COMPONENT(ClanChatViewModel);

using ServiceLocator::Service;

void ClanChatViewModel::Serialize(vb::FieldIO& io) {
    io("_chatScroller", _chatScroller);
    io("_chatContainer", _chatContainer);
    io("_chatInputArea", _chatInputArea);
    io("_clanInfoArea", _clanInfoArea);
}

ClanInfoArea* ClanChatViewModel::InfoArea() const {
    return _clanInfoArea ? _clanInfoArea->GetComponent<ClanInfoArea>() : nullptr;
}

void ClanChatViewModel::Show(const PellowClanPtr& clan, ClansTabViewModel* owner) {
    _owner = owner;
    _clan = clan;
    // The owner and the empty clan are stored, but the view is not opened.
    if (!clan) return;
    ViewModel::Show();
    if (auto* info = InfoArea()) info->Init(clan);
    Show(clan->ChannelID());
}

void ClanChatViewModel::Show(const std::string& clanChannelID) {
    ViewModel::Show();
    if (!_initiated) {
        // Done once and before the scroller's Show, since it installs the cell binding that the
        // loaded rows need.
        if (_chatScroller) _chatScroller->Init();
        _initiated = true;
    }
    if (_chatInputArea) {
        _chatInputArea->Init(clanChannelID, _chatScroller.get());
        _chatInputArea->ShowMessageButton(nullptr, nullptr);
    }
    auto* loading = Service<LoadingController>::Get();
    // During loading the input area is ready, but no history is requested and the chat is not
    // marked as seen.
    if (loading && loading->IsLoading()) return;
    if (_chatScroller) _chatScroller->Show(clanChannelID);
    if (auto* seen = Service<SeenService>::Get()) seen->SeenClanChat(clanChannelID);
}

}  // namespace Pellow
