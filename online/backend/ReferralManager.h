#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/errors/PellowError.h"

namespace Pellow {

class MessagingService;
class NetworkService;
class PellowProfile;
class ProfileService;

// The referral features: a referred player and the referrer become friends, the referrer claims the
// hard-currency reward for a friend they referred, a player who came through a clan invitation is
// welcomed, and the invitation popups. Registered as a service while it lives.
class ReferralManager : public vb::Component {
public:
    // The channels an invitation can be sent through.
    enum class InviteType { whatsapp = 0, facebook = 1, messenger = 2, sms = 3, vk = 4, twitter = 5, instagram = 6, email = 7 };

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // Once the local profile exists and the friends lists have had their first refresh, asks for the
    // referred player (by master id) and this one to become friends; failures are only logged.
    vb::Routine AddRefereeAsFriend(std::string playerID);
    // Once the local profile exists, welcomes the player to the clan they were invited to.
    vb::Routine JoinClanAfterInvite(std::string clanID);
    // Claims the reward for a friend the player referred: onSuccess gets the hard currency the backend
    // awarded (the caller adds it to the wallet). A profile that is not a claimable referral fails at
    // once with the game code Unknown, unsent.
    void ClaimReferalReward(PellowProfile& profile, std::function<void(int)> onSuccess,
                            std::function<void(const PellowError&)> onFailure);
    void RewardPlayer();
    void OnInviteSent();
    void OnInviteCancelled();
    void OnClanInviteSent();
    void OnClanInviteCancelled();
    void OnClanInviteError();

private:
    ProfileService* Profile();
    bool HasLocalProfile();

    vb::Ref<NetworkService> _networkService;
    vb::Ref<ProfileService> _profileService;
    vb::Ref<MessagingService> _messagingService;
};

}  // namespace Pellow
