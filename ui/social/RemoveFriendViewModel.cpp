#include "ui/social/RemoveFriendViewModel.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/chat/FriendChatViewModel.h"
#include "ui/social/ProfileViewModel.h"

namespace Pellow {

VB_COMPONENT(RemoveFriendViewModel);

using ServiceLocator::Service;

void RemoveFriendViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_removeFriendTitle", _removeFriendTitle);
    io("_removeFriendBody", _removeFriendBody);
    io("_yesButtonText", _yesButtonText);
    io("_noButtonText", _noButtonText);
    io("_yesButton", _yesButton);
    io("_noButton", _noButton);
}

void RemoveFriendViewModel::Awake() {
    Popup::Awake();
    if (_yesButton) _yesButton->onClick.AddListener([this] { ConfirmButton(); });
    if (_noButton) _noButton->onClick.AddListener([this] { Hide(); });
    if (_removeFriendBody) _removeFriendBody->SetSupportRichText(false);
}

void RemoveFriendViewModel::Show(std::shared_ptr<PellowProfile> profile) {
    Popup::Show();
    _friendToRemove = std::move(profile);
    Init(_friendToRemove);
}

void RemoveFriendViewModel::Init(const std::shared_ptr<PellowProfile>& profile) {
    if (_removeFriendTitle) _removeFriendTitle->SetText(vb::Localization::Get("remove-friend-title"));
    if (_removeFriendBody && profile)
        _removeFriendBody->SetText(vb::Localization::FormatText(vb::Localization::Get("remove-friend-body"), {profile->DisplayName()}));
    if (_yesButtonText) _yesButtonText->SetText(vb::Localization::Get("yes"));
    if (_noButtonText) _noButtonText->SetText(vb::Localization::Get("no"));
}

void RemoveFriendViewModel::ConfirmButton() {
    auto* ui = Service<UIService>::Get();
    auto* profiles = Service<ProfileService>::Get();
    if (!profiles || !_friendToRemove) return;
    if (ui) ui->ShowSpinner();
    vb::Ref<RemoveFriendViewModel> self(this);
    auto removed = _friendToRemove;
    profiles->ClientPlayerFriends().RemoveFriend(
        removed->MasterPlayerID(),
        [self, removed] {
            auto* ui = Service<UIService>::Get();
            if (ui) ui->HideSpinner();
            if (self) self->Hide();
            if (ui)
                ui->ShowConfirmationPopup("Friend Removed", vb::Localization::FormatText("{0} {1}", {removed->DisplayName(),
                                                                                                     vb::Localization::Get("friend-removed")}));
            auto* stack = ui ? ui->ViewStack() : nullptr;
            if (auto* chat = stack ? stack->GetViewModel<FriendChatViewModel>() : nullptr) chat->CloseChatPanel();
            if (auto* popup = Service<ProfileViewModel>::Get()) popup->Hide();
        },
        [](const PellowError& error) {
            auto* ui = Service<UIService>::Get();
            if (!ui) return;
            ui->HideSpinner();
            ui->ShowErrorPopup(vb::Localization::Get("error"), vb::Localization::Get("remove-friend-error-body") + error.ToString());
        });
}

}  // namespace Pellow
