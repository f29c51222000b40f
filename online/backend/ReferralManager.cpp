/*
 * Runs the referral steps that need the player's profile or the backend, and shows the popups
 * around them. The two routines poll frame by frame until the local profile is there, then act
 * once. Claiming a reward is checked locally first, then sent to the backend, and the profile is
 * changed only when a reply arrives. Popups go through the Confirm helpers, which look their terms
 * up in the localization.
 */
#include "online/backend/ReferralManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/Localization.h"
#include "foundation/online/BackendFunction.h"
#include "foundation/services/Service.h"
#include "online/backend/NetworkService.h"
#include "online/backend/PellowProfile.h"
#include "online/backend/ProfileService.h"
#include "online/messaging/MessagingService.h"
#include "ui/UIService.h"

namespace Pellow {

VB_COMPONENT(ReferralManager);

using ServiceLocator::Service;

namespace {
// The title is a localization term but the body is finished text. Without a UI service the popup
// is dropped silently.
void Confirm(const char* title, const std::string& body) {
    if (auto* ui = Service<UIService>::Get()) ui->ShowConfirmationPopup(vb::Localization::Get(title), body);
}
// A literal body selects this overload and is looked up as a term; a std::string selects the one
// above and is shown as it stands.
void Confirm(const char* title, const char* bodyTerm) { Confirm(title, vb::Localization::Get(bodyTerm)); }
}  // namespace

void ReferralManager::Awake() { Service<ReferralManager>::Register(this); }

void ReferralManager::OnDestroy() { Service<ReferralManager>::Unregister(this, true); }

void ReferralManager::Start() {
    _networkService = Service<NetworkService>::Get();
    _profileService = Service<ProfileService>::Get();
    _messagingService = Service<MessagingService>::Get();
}

// Tries the lookup again while the reference is empty, so a profile service that registers after
// Start is still found. Can return null.
ProfileService* ReferralManager::Profile() {
    if (!_profileService) _profileService = Service<ProfileService>::Get();
    return _profileService.get();
}

bool ReferralManager::HasLocalProfile() {
    ProfileService* profile = Profile();
    return profile && profile->ClientPlayerInfo() && profile->ClientPlayerInfo()->Profile();
}

// The id is taken by value because the routine outlives the call. The order of the waits matters:
// the second one dereferences Profile(), which HasLocalProfile has just found.
vb::Routine ReferralManager::AddRefereeAsFriend(std::string playerID) {
    while (!HasLocalProfile()) co_await vb::WaitForNextFrame();
    while (!Profile()->ClientPlayerFriends().GotInitialRequest()) co_await vb::WaitForNextFrame();
    vb::Ref<ProfileService> profile(Profile());
    profile->ClientPlayerFriends().AddRefereeAsFriend(
        playerID,
        [profile] {
            // The answer comes later, so the service is tested again before its friends list is
            // refreshed.
            if (!profile) return;
            profile->ClientPlayerFriends().Refresh(false, nullptr, [](vb::hosted::BackendErrorCode code) {
                vb::Log::Error("Error refreshing friends after AddRefereeAsFriend. error = " + vb::EnumToString(code));
            });
        },
        [](const PellowError& error) {
            vb::Log::Error("Error adding referred friend: " +
                           (error.PellowErrorCode ? vb::EnumToString(*error.PellowErrorCode) : std::string()));
        });
}

vb::Routine ReferralManager::JoinClanAfterInvite(std::string clanID) {
    while (!HasLocalProfile()) co_await vb::WaitForNextFrame();
    // The clan id is appended after the lookup, so the joined text has to go in as a std::string
    // and not as a term.
    Confirm("welcome", vb::Localization::Get("clan-join-after-invite") + clanID);
}

void ReferralManager::ClaimReferalReward(PellowProfile& profile, std::function<void(int)> onSuccess,
                                         std::function<void(const PellowError&)> onFailure) {
    const PlayerFriend* friendData = profile.GetPlayerFriend();
    if (!friendData || !friendData->IsReferedByPlayer() || !profile.ReferralRewardClaimable()) {
        if (onFailure) onFailure(PellowError(PellowErrorCode::Unknown));
        return;
    }
    const std::string masterId = profile.MasterPlayerID();
    PellowProfile* target = &profile;
    vb::Log::Info("[Network] PlayfabRequest: ExecuteCloudScriptRequest(ClaimReferalReward)");
    CallBackendFunctionForReply(
        "ClaimReferalReward", vb::Json{{"referedPlayerID", masterId}},
        [target, onSuccess](const PellowServerResponse& reply) {
            // The profile is marked before onSuccess runs, so the callback already sees the reward
            // as taken. Only the profile's address is held here, so it must outlive the request.
            target->SetReferalRewardNotClaimable();
            if (onSuccess) onSuccess(reply.HardCurrencyAwarded);
        },
        [onFailure](const PellowError& error) {
            vb::Log::Error("response ERROR = " + error.ToString());
            if (onFailure) onFailure(error);
        });
}

void ReferralManager::RewardPlayer() { Confirm("welcome", "referal-reward-player"); }
void ReferralManager::OnInviteSent() { Confirm("invite-sent", "referral-sent"); }
void ReferralManager::OnInviteCancelled() { Confirm("oops", "referral-cancelled"); }
void ReferralManager::OnClanInviteSent() { Confirm("invite-sent", "clan-invite"); }
void ReferralManager::OnClanInviteCancelled() { Confirm("oops", "clan-invite-cancelled"); }
void ReferralManager::OnClanInviteError() { Confirm("oops", "clan-invite-error"); }

}  // namespace Pellow
