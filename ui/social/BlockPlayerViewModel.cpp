/*
 * Supplies the texts of the block question and, on yes, sends the block to the backend. The base
 * popup holds the player and calls the overrides. On success the player is also taken out of the
 * local friend lists and the chat and profile are closed before the confirmation appears; on
 * failure the lists stay untouched and an error popup follows.
 */
#include "ui/social/BlockPlayerViewModel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"

namespace Pellow {

VB_COMPONENT(BlockPlayerViewModel);

using ServiceLocator::Service;

void BlockPlayerViewModel::Serialize(vb::FieldIO& io) {
    PlayerConfirmPopup::Serialize(io);
    SerializeTexts(io, "_blockTitleText", "_blockBodyText");
}

std::string BlockPlayerViewModel::TitleText() const { return vb::Localization::Get("block-player-title"); }

std::string BlockPlayerViewModel::BodyText(const PellowProfile& profile) const {
    // With a body text of "Block" and a player called Ann this reads "Block Ann?".
    return vb::Localization::FormatText("{0} {1}?", {vb::Localization::Get("block-player-body"), profile.DisplayName()});
}

void BlockPlayerViewModel::BlockPlayer() {
    auto* ui = Service<UIService>::Get();
    auto* profiles = Service<ProfileService>::Get();
    if (!profiles || !_player) return;
    if (ui) ui->ShowSpinner();
    vb::Ref<BlockPlayerViewModel> self(this);
    // The callbacks work with this copy, so they name and remove the player who was asked about
    // even if _player has changed or the popup is gone.
    auto blocked = _player;
    profiles->BlockPlayer(
        blocked->MasterPlayerID(),
        [self, blocked] {
            auto* ui = Service<UIService>::Get();
            if (ui) ui->HideSpinner();
            if (self) self->Hide();
            if (auto* profiles = Service<ProfileService>::Get()) profiles->ClientPlayerFriends().RemoveBlockedUserFromLists(*blocked);
            CloseChatAndProfile();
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
            // An already blocked player gets a message of its own; other errors have their text
            // appended directly to the general one.
            const bool already = error.PellowErrorCode == PellowErrorCode::PlayerOnBlockedList;
            ui->ShowErrorPopup(vb::Localization::Get("error"),
                               already ? vb::Localization::Get("block-player-fail-user-already-blocked")
                                       : vb::Localization::Get("block-player-error-body") + error.ToString());
        });
}

}  // namespace Pellow
