/*
 * Switches the friends tab between the friends list and one friend's chat. Both ways of opening a
 * view first hide everything, then show their own. The list is given a callback that leads to
 * OpenFriendChat, and the chat is given one that leads back to OpenFriendsList, so the two hand
 * control to each other.
 */
#include "ui/social/FriendsTabViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "online/backend/PellowProfile.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "foundation/services/Service.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/chat/FriendChatViewModel.h"
#include "ui/social/FriendsListViewModel.h"

namespace Pellow {

VB_COMPONENT(FriendsTabViewModel);

void FriendsTabViewModel::Serialize(vb::FieldIO& io) {
    ViewModel::Serialize(io);
    io("_viewModels", _viewModels);
}

FriendsListViewModel* FriendsTabViewModel::FriendsList() const {
    // An empty slot is passed over, since dynamic_cast of a null pointer gives null.
    for (auto& vm : _viewModels)
        if (auto* list = dynamic_cast<FriendsListViewModel*>(vm.get())) return list;
    return nullptr;
}

FriendChatViewModel* FriendsTabViewModel::FriendChat() const {
    for (auto& vm : _viewModels)
        if (auto* chat = dynamic_cast<FriendChatViewModel*>(vm.get())) return chat;
    // Otherwise the main canvas's friend chat screen.
    auto* ui = ServiceLocator::Service<UIService>::Get();
    auto* stack = ui ? ui->ViewStack() : nullptr;
    return stack ? stack->GetViewModel<FriendChatViewModel>() : nullptr;
}

void FriendsTabViewModel::Show() {
    ViewModel::Show();
    // Only the first Show opens the list; later ones leave the choice of view as it was.
    if (_initiated) return;
    _initiated = true;
    OpenFriendsList();
}

void FriendsTabViewModel::HideAll() {
    for (auto& vm : _viewModels)
        if (vm) vm->Hide();
    // The chat may come from the main view stack instead of _viewModels, where the loop above
    // would not reach it.
    if (auto* chat = FriendChat()) chat->Hide();
}

void FriendsTabViewModel::OpenFriendsList() {
    HideAll();
    vb::Ref<FriendsTabViewModel> self(this);
    if (auto* list = FriendsList())
        list->Show([self](std::shared_ptr<PellowProfile> profile) {
            if (self) self->OpenFriendChat(std::move(profile));
        });
}

void FriendsTabViewModel::OpenFriendChat(std::shared_ptr<PellowProfile> friendProfile) {
    if (!friendProfile) return;
    auto* chat = FriendChat();
    if (!chat) return;  // a tab without a chat screen keeps its list
    // This hides the chat screen too, so it has to come before the chat's Show.
    HideAll();
    // The channel is built from the two players' master ids, while the chat also receives the
    // friend's title id and display name.
    _openChannel = SharedMessagingUtils::GetFriendChannelID(ClientPlayerInfo::MasterPlayerID(), friendProfile->MasterPlayerID());
    vb::Ref<FriendsTabViewModel> self(this);
    chat->Show(_openChannel, {friendProfile->TitlePlayerID(), friendProfile->MasterPlayerID(), friendProfile->DisplayName()},
               [self] {
                   if (self) self->OpenFriendsList();
               });
}

}  // namespace Pellow
