/*
 * Runs the friends list screen: its own-player row, its online count and the scroller of invites
 * and friends. Show, given the callback that opens a chat, subscribes to changes in the player's
 * friends and sets up the child widgets once. After that each friends refresh rebuilds the
 * scroller, until OnDisable drops the subscription.
 */
#include "ui/social/FriendsListViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/social/FriendScroller.h"
#include "ui/social/InviteFriendsPopup.h"

namespace Pellow {

VB_COMPONENT(FriendsListViewModel);

using ServiceLocator::Service;

void FriendsListViewModel::Serialize(vb::FieldIO& io) {
    ViewModel::Serialize(io);
    io("_profileButton", _profileButton);
    io("_friendsOnlineText", _friendsOnlineText);
    io("_friendScroller", _friendScroller);
    io("_inviteFriendsButton", _inviteFriendsButton);
}

void FriendsListViewModel::Awake() {
    ViewModel::Awake();
    if (_inviteFriendsButton) _inviteFriendsButton->onClick.AddListener([this] { OnInviteFriendsPressed(); });
}

void FriendsListViewModel::OnEnable() {
    // The scroller gets the profile service before its Refresh below, and one that already has a
    // service keeps it.
    if (_friendScroller && !_friendScroller->ProfileService())
        _friendScroller->SetProfileService(Service<ProfileService>::Get());
    if (_friendScroller) _friendScroller->Refresh();
}

void FriendsListViewModel::OnDisable() {
    // Zero in _subscription means not subscribed, so clearing it below keeps a second disable from
    // unsubscribing again and lets the next Show subscribe anew.
    if (_profileService && _subscription) _profileService->ClientPlayerFriends().OnFriendsRefreshed.Unsubscribe(_subscription);
    _subscription = 0;
}

void FriendsListViewModel::Show(ProfileButtonWidget::OpenChat onOpenChatCallback) {
    ViewModel::Show();
    _profileService = Service<ProfileService>::Get();
    if (!_profileService) return;
    // Showing the screen again while it is subscribed must not add a second listener, or each
    // change would rebuild the list twice.
    if (!_subscription) {
        vb::Ref<FriendsListViewModel> self(this);
        _subscription = _profileService->ClientPlayerFriends().OnFriendsRefreshed.Subscribe(this, [self] {
            if (self) self->OnRefreshFriends();
        });
    }
    if (!_initiated) {
        auto* info = _profileService->ClientPlayerInfo();
        // The own row gets no chat callback, so pressing it opens no chat.
        if (_profileButton && info && info->SharedProfile()) _profileButton->Init(info->SharedProfile(), nullptr);
        // The callback is handed over on the first Show only; one passed to a later call is
        // dropped.
        if (_friendScroller) _friendScroller->Init(std::move(onOpenChatCallback));
        _initiated = true;
    }
    auto& friends = _profileService->ClientPlayerFriends();
    // With 3 of 12 friends online the line reads "3/12 Online".
    if (_friendsOnlineText)
        _friendsOnlineText->SetText(vb::Localization::FormatText("{0}/{1} Online", {std::to_string(friends.OnlineFriends()),
                                                                                    std::to_string(friends.TotalFriends())}));
}

void FriendsListViewModel::OnRefreshFriends() {
    if (_friendScroller) _friendScroller->Refresh();
}

void FriendsListViewModel::OnInviteFriendsPressed() {
    auto* ui = Service<UIService>::Get();
    auto* stack = ui ? ui->ViewStack() : nullptr;
    if (auto* popup = stack ? stack->GetViewModelAndPushToTop<InviteFriendsPopup>() : nullptr) {
        popup->Show();
        popup->Invite(false);
    }
}

}  // namespace Pellow
