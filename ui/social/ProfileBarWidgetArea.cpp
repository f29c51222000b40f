/*
 * Shows the actions that fit a profile row and carries out the answer to a friend invite. The row
 * calls Show with itself and its mode, which picks the area to display and records the row for
 * later presses. Accepting or declining raises the spinner, sends the request through the profile
 * service and lowers the spinner in whichever callback arrives. The callbacks look the UI service
 * up again and do not touch this widget.
 */
#include "ui/social/ProfileBarWidgetArea.h"

#include "engine/core/EnumNames.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/errors/PellowError.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/SharedMessagingUtils.h"
#include "ui/UIService.h"
#include "ui/chat/NotificationBadge.h"

namespace Pellow {

VB_COMPONENT(ProfileBarWidgetArea);

using ServiceLocator::Service;

void ProfileBarWidgetArea::Serialize(vb::FieldIO& io) {
    io("_messageArea", _messageArea);
    io("_inviteArea", _inviteArea);
    io("_addFriendArea", _addFriendArea);
    io("_claimRewardArea", _claimRewardArea);
    io("_claimRewardButton", _claimRewardButton);
    io("_acceptButton", _acceptButton);
    io("_declineButton", _declineButton);
    io("_newMessagesBadge", _newMessagesBadge);
}

void ProfileBarWidgetArea::Awake() {
    if (_acceptButton) _acceptButton->onClick.AddListener([this] { OnAcceptFriendInvite(); });
    if (_declineButton) _declineButton->onClick.AddListener([this] { OnDeclineFriendInvite(); });
    if (_claimRewardButton) _claimRewardButton->onClick.AddListener([this] { OnClaimReferralReward(); });
}

void ProfileBarWidgetArea::Show(ProfileButtonWidget* row, ProfileButtonWidget::Mode mode) {
    _profileButtonWidget = row;
    // All areas go off first because a row can change mode, for example from Invite to Message
    // once an invite is accepted. OwnProfile and NonFriend match none of the tests below, so those
    // rows show no area.
    for (auto* area : {_messageArea.get(), _inviteArea.get(), _addFriendArea.get(), _claimRewardArea.get()})
        if (area) area->SetActive(false);
    using Mode = ProfileButtonWidget::Mode;
    if (mode == Mode::ClaimReward && _claimRewardArea) _claimRewardArea->SetActive(true);
    if (mode == Mode::Message && _messageArea) {
        _messageArea->SetActive(true);
        // The badge counts for one chat, so it needs the channel between the local player and this
        // row's player; the tab opens its chat with the same channel id.
        if (_newMessagesBadge && row && row->Profile())
            _newMessagesBadge->SetChannelID(
                SharedMessagingUtils::GetFriendChannelID(ClientPlayerInfo::MasterPlayerID(), row->Profile()->MasterPlayerID()));
    }
    if (mode == Mode::Invite && _inviteArea) _inviteArea->SetActive(true);
}

std::string ProfileBarWidgetArea::FailureName(const PellowError& error) {
    // The backend code wins when both are set, and "Unknown" is left for an error that carries
    // neither.
    if (error.BackendErrorCode) return vb::EnumToString(*error.BackendErrorCode);
    if (error.PellowErrorCode) return vb::EnumToString(*error.PellowErrorCode);
    return "Unknown";
}

void ProfileBarWidgetArea::OnAcceptFriendInvite() {
    auto* ui = Service<UIService>::Get();
    auto* profiles = Service<ProfileService>::Get();
    // This check comes before the spinner is shown, since an early return after it would leave the
    // spinner up with no callback to hide it.
    if (!profiles || !_profileButtonWidget || !_profileButtonWidget->Profile()) return;
    if (ui) ui->ShowSpinner();
    // The callback holds the row itself because _profileButtonWidget may point to another row by
    // the time the answer arrives.
    vb::Ref<ProfileButtonWidget> row = _profileButtonWidget;
    profiles->ClientPlayerFriends().AcceptFriendInvite(
        row->Profile()->MasterPlayerID(),
        [row] {
            // Refreshing works out the row's mode again and calls Show with it, which replaces the
            // accept and decline buttons if the friend's status has changed. The row may be gone
            // by now, hence the test.
            if (row) row->Refresh();
            if (auto* ui = Service<UIService>::Get()) ui->HideSpinner();
        },
        [](const PellowError& error) {
            // A failed request leaves the row as it was, so the invite can be answered again.
            if (auto* ui = Service<UIService>::Get()) {
                ui->HideSpinner();
                ui->ShowErrorPopup("Error", FailureName(error));
            }
        });
}

void ProfileBarWidgetArea::OnDeclineFriendInvite() {
    auto* ui = Service<UIService>::Get();
    auto* profiles = Service<ProfileService>::Get();
    if (!profiles || !_profileButtonWidget || !_profileButtonWidget->Profile()) return;
    if (ui) ui->ShowSpinner();
    // Nothing is captured by either callback, so the answer is handled even if the row has gone.
    // Success is confirmed with a popup, and the row is not refreshed here.
    profiles->ClientPlayerFriends().RejectFriendRequest(
        _profileButtonWidget->Profile()->MasterPlayerID(),
        [] {
            if (auto* ui = Service<UIService>::Get()) {
                ui->HideSpinner();
                ui->ShowConfirmationPopup("Confirmation", "Friend Request rejected");
            }
        },
        [](const PellowError& error) {
            if (auto* ui = Service<UIService>::Get()) {
                ui->HideSpinner();
                ui->ShowErrorPopup("Error", FailureName(error));
            }
        });
}

void ProfileBarWidgetArea::OnClaimReferralReward() {
    // The referral reward is paid by the referral flow, which this build does not run.
    vb::Log::Error("Claiming reward");
}

}  // namespace Pellow
