#include "ui/social/BlockPlayerViewModel.h"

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

VB_COMPONENT(BlockPlayerViewModel);

using ServiceLocator::Service;

void BlockPlayerViewModel::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_blockTitleText", _blockTitleText);
    io("_blockBodyText", _blockBodyText);
    io("_yesButtonText", _yesButtonText);
    io("_noButtonText", _noButtonText);
    io("_yesButton", _yesButton);
    io("_noButton", _noButton);
}

void BlockPlayerViewModel::Awake() {
    Popup::Awake();
    if (_yesButton) _yesButton->onClick.AddListener([this] { BlockPlayer(); });
    if (_noButton) _noButton->onClick.AddListener([this] { Hide(); });
    if (_blockBodyText) _blockBodyText->SetSupportRichText(false);
}

void BlockPlayerViewModel::Show(std::shared_ptr<PellowProfile> profile) {
    Popup::Show();
    _playerToBlock = std::move(profile);
    Init(_playerToBlock);
}

void BlockPlayerViewModel::Init(const std::shared_ptr<PellowProfile>& profile) {
    if (_blockTitleText) _blockTitleText->SetText(vb::Localization::Get("block-player-title"));
    if (_blockBodyText && profile)
        _blockBodyText->SetText(vb::Localization::FormatText("{0} {1}?", {vb::Localization::Get("block-player-body"), profile->DisplayName()}));
    if (_yesButtonText) _yesButtonText->SetText(vb::Localization::Get("yes"));
    if (_noButtonText) _noButtonText->SetText(vb::Localization::Get("no"));
}

void BlockPlayerViewModel::BlockPlayer() {
    auto* ui = Service<UIService>::Get();
    auto* profiles = Service<ProfileService>::Get();
    if (!profiles || !_playerToBlock) return;
    if (ui) ui->ShowSpinner();
    vb::Ref<BlockPlayerViewModel> self(this);
    auto blocked = _playerToBlock;
    profiles->BlockPlayer(
        blocked->MasterPlayerID(),
        [self, blocked] {
            auto* ui = Service<UIService>::Get();
            if (ui) ui->HideSpinner();
            if (self) self->Hide();
            if (auto* profiles = Service<ProfileService>::Get()) profiles->ClientPlayerFriends().RemoveBlockedUserFromLists(*blocked);
            auto* stack = ui ? ui->ViewStack() : nullptr;
            if (auto* chat = stack ? stack->GetViewModel<FriendChatViewModel>() : nullptr) chat->CloseChatPanel();
            if (auto* popup = Service<ProfileViewModel>::Get()) popup->Hide();
            if (ui)
                ui->ShowConfirmationPopup(vb::Localization::Get("success"),
                                          vb::Localization::FormatText("{0}, {1}", {blocked->DisplayName(),
                                                                                    vb::Localization::Get("block-player-success-user-blocked-successfully")}));
        },
        [self](const PellowError& error) {
            auto* ui = Service<UIService>::Get();
            if (ui) ui->HideSpinner();
            if (self) self->Hide();
            if (!ui) return;
            const bool already = error.PellowErrorCode == PellowErrorCode::PlayerOnBlockedList;
            ui->ShowErrorPopup(vb::Localization::Get("error"),
                               already ? vb::Localization::Get("block-player-fail-user-already-blocked")
                                       : vb::Localization::Get("block-player-error-body") + error.ToString());
        });
}

}  // namespace Pellow
