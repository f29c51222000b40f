/*
 * Asks for confirmation and then removes a friend through the profile service. The base popup
 * supplies the player and calls the overrides for the title, body and yes button; ConfirmButton
 * sends the request and handles both outcomes in callbacks.
 */
#include "ui/social/RemoveFriendViewModel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"

namespace Pellow {

VB_COMPONENT(RemoveFriendViewModel);

using ServiceLocator::Service;

void RemoveFriendViewModel::Serialize(vb::FieldIO& io) {
    PlayerConfirmPopup::Serialize(io);
    SerializeTexts(io, "_removeFriendTitle", "_removeFriendBody");
}

std::string RemoveFriendViewModel::TitleText() const { return vb::Localization::Get("remove-friend-title"); }

std::string RemoveFriendViewModel::BodyText(const PellowProfile& profile) const {
    // The name is passed as an argument, so each language can place it where its sentence needs
    // it.
    return vb::Localization::FormatText(vb::Localization::Get("remove-friend-body"), {profile.DisplayName()});
}

void RemoveFriendViewModel::ConfirmButton() {
    auto* ui = Service<UIService>::Get();
    auto* profiles = Service<ProfileService>::Get();
    // Checked before the spinner appears, since no callback would hide it after this return.
    if (!profiles || !_player) return;
    if (ui) ui->ShowSpinner();
    vb::Ref<RemoveFriendViewModel> self(this);
    // Keeps the profile alive for the callback, which still needs the name after the popup has
    // hidden.
    auto removed = _player;
    profiles->ClientPlayerFriends().RemoveFriend(
        removed->MasterPlayerID(),
        [self, removed] {
            auto* ui = Service<UIService>::Get();
            if (ui) ui->HideSpinner();
            if (self) self->Hide();
            if (ui)
                ui->ShowConfirmationPopup("Friend Removed", vb::Localization::FormatText("{0} {1}", {removed->DisplayName(),
                                                                                                     vb::Localization::Get("friend-removed")}));
            // Called without an object, as the lambda captures no this; it therefore runs even
            // when self is gone.
            CloseChatAndProfile();
        },
        [](const PellowError& error) {
            auto* ui = Service<UIService>::Get();
            if (!ui) return;
            ui->HideSpinner();
            ui->ShowErrorPopup(vb::Localization::Get("error"), vb::Localization::Get("remove-friend-error-body") + error.ToString());
        });
}

}  // namespace Pellow
