/*
 * Holds what the yes/no popups about a player have in common. Show stores the player and fills in
 * the texts, taking title and body from the subclass. "No" hides the popup, and "yes" runs the
 * subclass's OnYes, which can call CloseChatAndProfile when it is done.
 */
#include "ui/social/PlayerConfirmPopup.h"

#include "engine/core/FieldIO.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/chat/FriendChatViewModel.h"
#include "ui/social/ProfileViewModel.h"

namespace Pellow {

void PlayerConfirmPopup::Serialize(vb::FieldIO& io) {
    Popup::Serialize(io);
    io("_yesButtonText", _yesButtonText);
    io("_noButtonText", _noButtonText);
    io("_yesButton", _yesButton);
    io("_noButton", _noButton);
}

void PlayerConfirmPopup::SerializeTexts(vb::FieldIO& io, const char* titleField, const char* bodyField) {
    io(titleField, _titleText);
    io(bodyField, _bodyText);
}

void PlayerConfirmPopup::Awake() {
    Popup::Awake();
    // The call is virtual and made at press time, so it reaches the subclass's action.
    if (_yesButton) _yesButton->onClick.AddListener([this] { OnYes(); });
    if (_noButton) _noButton->onClick.AddListener([this] { Hide(); });
    // The body names another player: shown as typed, never as markup.
    if (_bodyText) _bodyText->SetSupportRichText(false);
}

void PlayerConfirmPopup::Show(std::shared_ptr<PellowProfile> profile) {
    Popup::Show();
    // The player is kept in a member because OnYes takes no argument.
    _player = std::move(profile);
    Init(_player);
}

void PlayerConfirmPopup::Init(const std::shared_ptr<PellowProfile>& profile) {
    if (_titleText) _titleText->SetText(TitleText());
    // Without a profile there is nobody to name, so the body keeps its earlier text.
    if (_bodyText && profile) _bodyText->SetText(BodyText(*profile));
    if (_yesButtonText) _yesButtonText->SetText(vb::Localization::Get("yes"));
    if (_noButtonText) _noButtonText->SetText(vb::Localization::Get("no"));
}

void PlayerConfirmPopup::CloseChatAndProfile() {
    auto* ui = ServiceLocator::Service<UIService>::Get();
    auto* stack = ui ? ui->ViewStack() : nullptr;
    // The chat is found through the view stack and the profile popup through the service locator;
    // either one may be absent and is then skipped.
    if (auto* chat = stack ? stack->GetViewModel<FriendChatViewModel>() : nullptr) chat->CloseChatPanel();
    if (auto* popup = ServiceLocator::Service<ProfileViewModel>::Get()) popup->Hide();
}

}  // namespace Pellow
