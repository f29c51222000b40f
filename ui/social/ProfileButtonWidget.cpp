/*
 * Draws one player's row and passes its presses on. Init binds a profile and listens for its
 * updates; each update runs Refresh, which derives the row's mode and hands it to the action area,
 * then redraws the name and the presence line. Listening stops while the row is disabled and
 * resumes on enable. Pressing the row calls the chat callback, and the profile button opens the
 * profile popup.
 */
#include "ui/social/ProfileButtonWidget.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/avatar/AvatarDisplay.h"
#include "ui/social/OnlineStatusUI.h"
#include "ui/social/ProfileBarWidgetArea.h"
#include "ui/social/ProfileViewModel.h"

namespace Pellow {

VB_COMPONENT(ProfileButtonWidget);

void ProfileButtonWidget::Serialize(vb::FieldIO& io) {
    io("_interactionArea", _interactionArea);
    io("_displayName", _displayName);
    io("_onlineStatus", _onlineStatus);
    io("_avatarDisplay", _avatarDisplay);
    io("_button", _button);
    io("_profileButton", _profileButton);
}

void ProfileButtonWidget::Awake() {
    if (_button) _button->onClick.AddListener([this] { OnPressed(); });
    if (_profileButton) _profileButton->onClick.AddListener([this] { OnProfilePressed(); });
    // Names come from other players: shown as they are, never as markup.
    if (_displayName) _displayName->SetSupportRichText(false);
}

void ProfileButtonWidget::OnEnable() {
    // A row that has not been through Init has no profile to listen to. The subscription test
    // prevents a second listener when Init ran while the row was disabled.
    if (_initiated && _pellowProfile && !_subscription) Subscribe();
}

void ProfileButtonWidget::OnDisable() {
    if (_initiated && _pellowProfile) Unsubscribe();
}

void ProfileButtonWidget::Subscribe() {
    vb::Ref<ProfileButtonWidget> self(this);
    // The handle lets the callback find out whether the row still exists before it refreshes.
    _subscription = _pellowProfile->OnProfileUpdated.Subscribe(this, [self] {
        if (self) self->Refresh();
    });
}

void ProfileButtonWidget::Unsubscribe() {
    // The id belongs to the profile now held, so this must run before _pellowProfile is replaced.
    if (_subscription && _pellowProfile) _pellowProfile->OnProfileUpdated.Unsubscribe(_subscription);
    _subscription = 0;
}

void ProfileButtonWidget::Init(std::shared_ptr<PellowProfile> profile, OpenChat onOpenChatCallback) {
    // A null profile is refused before anything changes, so the row keeps its earlier profile,
    // callback and subscription.
    if (!profile) {
        vb::Log::Error("NULL pellowprofile passed into ProfileButtonWidget");
        return;
    }
    // Rows can be bound again to another player; without this the old profile would go on
    // refreshing the row.
    Unsubscribe();
    _pellowProfile = std::move(profile);
    _onOpenChatCallback = std::move(onOpenChatCallback);
    Subscribe();
    Refresh();
    if (_avatarDisplay) _avatarDisplay->Init(_pellowProfile);
    _initiated = true;
}

ProfileButtonWidget::Mode ProfileButtonWidget::ModeOf(const PellowProfile& profile) {
    if (profile.IsOurProfile()) return Mode::OwnProfile;
    const PlayerFriend* data = profile.GetPlayerFriend();
    // This has to come before the Message test, which the same friend would also pass. A referred
    // friend with a claimable reward gives ClaimReward, and the same friend with nothing to claim
    // gives Message.
    if (data && data->Status() == FriendStatus::Friend && data->IsReferedByPlayer() && profile.ReferralRewardClaimable())
        return Mode::ClaimReward;
    if (data && data->Status() == FriendStatus::Friend) return Mode::Message;
    if (data && data->Status() == FriendStatus::Unconfirmed) return Mode::Invite;
    // Reached when there is no friend data, or when the status is neither Friend nor Unconfirmed.
    return Mode::NonFriend;
}

void ProfileButtonWidget::Refresh() {
    if (!_pellowProfile) return;
    _isOwnProfile = _pellowProfile->IsOurProfile();
    _mode = ModeOf(*_pellowProfile);
    // The area keeps the row passed here and reads the profile from it when accept or decline is
    // pressed.
    if (_interactionArea) _interactionArea->Show(this, _mode);
    if (_displayName) _displayName->SetText(_pellowProfile->DisplayName());
    if (_onlineStatus) _onlineStatus->Init(_pellowProfile);
}

void ProfileButtonWidget::OnPressed() {
    // A punch ends where it started: completing one cut short keeps quick taps from shrinking the row.
    vb::Tween::Kill(transform(), true);
    vb::DOPunchScale(transform(), vb::Vector3::one() * cPressPunch, cPressPunchSeconds, cPressPunchVibrato,
                     cPressPunchElasticity);
    // The callback may be empty, as it is for the player's own row in the friends list; the press
    // then only plays the punch.
    if (_onOpenChatCallback && _pellowProfile) _onOpenChatCallback(_pellowProfile);
}

void ProfileButtonWidget::OnChatPressed() { vb::Log::Error("Chat pressed"); }

void ProfileButtonWidget::OnProfilePressed() {
    auto* ui = ServiceLocator::Service<UIService>::Get();
    auto* stack = ui ? ui->ViewStack() : nullptr;
    if (auto* popup = stack ? stack->GetViewModelAndPushToTop<ProfileViewModel>() : nullptr) popup->Show(_pellowProfile);
}

}  // namespace Pellow
