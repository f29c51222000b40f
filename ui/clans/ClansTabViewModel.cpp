/*
 * Switches between the clan chat and the clan finder on a view stack of its own. Show,
 * OpenFindClans and OpenClanChat each run EnsureInitiated first, which looks up the services and
 * gathers the screens once. Show chooses by the player's profile, while ClanInfoArea and
 * ClanViewModel call the two openers directly after a leave or a join.
 */
#include "ui/clans/ClansTabViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "foundation/errors/PellowError.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "online/backend/NetworkService.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingService.h"
#include "online/social/ClanCache.h"
#include "online/social/ClansService.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/chat/ClanChatViewModel.h"
#include "ui/clans/FindClansViewModel.h"

namespace Pellow {

VB_COMPONENT(ClansTabViewModel);

using ServiceLocator::Service;

void ClansTabViewModel::Serialize(vb::FieldIO& io) {
    io("_viewStack", _viewStack);
    io("_viewModels", _viewModels);
}

FindClansViewModel* ClansTabViewModel::FindClans() const {
    return _viewStack ? _viewStack->GetViewModel<FindClansViewModel>() : nullptr;
}

ClanChatViewModel* ClansTabViewModel::ClanChat() const {
    return _viewStack ? _viewStack->GetViewModel<ClanChatViewModel>() : nullptr;
}

void ClansTabViewModel::TakeScreens() {
    if (!_viewStack) return;
    bool hasChat = false;
    for (auto& vm : _viewModels) {
        if (!vm) continue;
        hasChat = hasChat || dynamic_cast<ClanChatViewModel*>(vm.get());
        // Hidden before it is pushed, so gathering the screens shows none of them; an opener picks
        // the one to show.
        vm->Hide();
        _viewStack->PushViewModel(vm.get());
    }
    // Without its own chat screen the tab takes the main canvas's one.
    if (hasChat || !_uiManager || !_uiManager->ViewStack()) return;
    if (auto* chat = _uiManager->ViewStack()->GetViewModel<ClanChatViewModel>()) {
        // Taken off the main stack before it is pushed here, so the chat is not listed on both
        // stacks.
        _uiManager->ViewStack()->RemoveFromStack(chat);
        chat->Hide();
        _viewStack->PushViewModel(chat);
        if (auto* r = chat->RectTransform()) {
            // Anchors on the parent's opposite corners with zero offsets stretch the chat over its
            // whole parent: in a parent of 800 by 600 it becomes 800 by 600.
            r->SetAnchors({0, 0}, {1, 1});
            r->SetOffsetMin({0, 0});
            r->SetOffsetMax({0, 0});
        }
    }
}

void ClansTabViewModel::EnsureInitiated() {
    // A second pass would push the screens onto the stack again.
    if (_initiated) return;
    _uiManager = Service<UIService>::Get();
    _gameController = Service<GameController>::Get();
    _messagingService = Service<MessagingService>::Get();
    _profileService = Service<ProfileService>::Get();
    _clanService = Service<ClansService>::Get();
    _networkService = Service<NetworkService>::Get();
    // Has to follow the lookups, because TakeScreens reads _uiManager to find the main canvas's
    // chat.
    TakeScreens();
    _initiated = true;
}

void ClansTabViewModel::Show() {
    ViewModel::Show();
    EnsureInitiated();
    // Offline, the tab itself is shown and initiated, but its stack is left as it was.
    if (!_networkService || !_networkService->InOnlineMode()) return;
    PellowProfile* profile = _profileService && _profileService->ClientPlayerInfo()
                                 ? _profileService->ClientPlayerInfo()->Profile()
                                 : nullptr;
    // A profile that cannot be reached counts as having no clan, so the finder opens.
    if (!profile || !profile->InClan()) {
        OpenFindClans();
        return;
    }
    ClanCache* cache = _clanService ? _clanService->ClanCache() : nullptr;
    if (!cache) return;
    vb::Ref<ClansTabViewModel> self(this);
    // No screen is switched until the cache answers. The callbacks hold a reference and test it,
    // since the tab may be gone by then.
    cache->GetClanFromCache(
        profile->ClanID(),
        [self](const PellowClanPtr& clan) {
            if (self) self->OpenClanChat(clan);
        },
        [self](const PellowError&) {
            if (self && self->_uiManager)
                self->_uiManager->ShowErrorPopup("Error", "There is an issue getting Clan information at this time.");
        });
}

void ClansTabViewModel::OpenFindClans() {
    // A clan joined or made before the tab was first shown still lands in its stack.
    EnsureInitiated();
    if (!_viewStack) return;
    // Everything is hidden first, or the chat could stay visible together with the finder.
    _viewStack->HideAll();
    if (auto* find = _viewStack->GetViewModelAndPushToTop<FindClansViewModel>()) find->Show();
}

void ClansTabViewModel::OpenClanChat(const PellowClanPtr& clan) {
    EnsureInitiated();
    // Tested before HideAll, so a null clan leaves the current screen showing.
    if (!_viewStack || !clan) return;
    _viewStack->HideAll();
    if (auto* chat = _viewStack->GetViewModelAndPushToTop<ClanChatViewModel>()) chat->Show(clan, this);
}

}  // namespace Pellow
