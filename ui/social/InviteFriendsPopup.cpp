#include "ui/social/InviteFriendsPopup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "ui/UIService.h"
#include "ui/UISounds.h"
#include "ui/ViewStack.h"
#include "ui/social/AddFriendByIDPopup.h"

namespace Pellow {

VB_COMPONENT(InviteFriendsPopup);

void InviteFriendsPopup::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_ourTitleText", _ourTitleText);
    io("_addFriendByIDButton", _addFriendByIDButton);
    io("_closeButton", _closeButton);
    io("_shareButtons", _shareButtons);
}

void InviteFriendsPopup::Awake() {
    Popup::Awake();
    if (_addFriendByIDButton) _addFriendByIDButton->onClick.AddListener([this] { OnAddFriendByIDPressed(); });
    if (_closeButton) _closeButton->onClick.AddListener([this] { Hide(); });
    for (auto& share : _shareButtons)
        if (share) share->onClick.AddListener([this] { OnSharePressed(); });
}

void InviteFriendsPopup::Invite(bool isClanInvite) {
    if (_ourTitleText) _ourTitleText->SetText(vb::Localization::Get(isClanInvite ? "clan-invite-title" : "invite-friends"));
    _isClanInvite = isClanInvite;
    auto* ui = ServiceLocator::Service<UIService>::Get();
    auto* stack = ui ? ui->ViewStack() : nullptr;
    if (auto* byId = stack ? stack->GetViewModel<AddFriendByIDPopup>() : nullptr) byId->ClanInvite(isClanInvite);
    UISounds::Play("GenericPopup");
}

void InviteFriendsPopup::OnAddFriendByIDPressed() {
    auto* ui = ServiceLocator::Service<UIService>::Get();
    auto* stack = ui ? ui->ViewStack() : nullptr;
    if (auto* byId = stack ? stack->GetViewModelAndPushToTop<AddFriendByIDPopup>() : nullptr) byId->Show();
    UISounds::Play("GenericPopup");
}

void InviteFriendsPopup::OnSharePressed() { UISounds::Play("GenericPopup"); }

}  // namespace Pellow
