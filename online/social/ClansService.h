#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/errors/PellowError.h"
#include "foundation/errors/PellowServerResponse.h"
#include "hosted/BackendError.h"
#include "hosted/GameBackend.h"
#include "online/social/ClanCache.h"
#include "online/social/ClanType.h"
#include "online/social/PellowClan.h"
#include "online/social/SuggestedClans.h"

namespace Pellow {

class ClientPlayerInfo;

// The player's clans: creating, joining and leaving through the game's backend functions, the
// backend's group calls, and the local player's clan. Registered as a service while it lives.
// Logged out, every remote operation fails at once, unsent.
class ClansService : public vb::Component {
public:
    using EntityKey = vb::hosted::EntityKey;
    using GroupMembership = vb::hosted::GroupMembership;

    ClansService();
    ~ClansService() override;

    void Awake() override;
    void OnDestroy() override;

    ::Pellow::SuggestedClans* SuggestedClans() { return _suggestedClans.get(); }
    ::Pellow::ClanCache* ClanCache() { return _clanCache.get(); }

    // Creates a clan with the player as its first member; on success the new clan is the player's.
    // The failure carries the PellowError of the reply (too large: code 8) or of the transport.
    void CreateClan(const std::string& name, const std::string& description, const std::string& badgeId,
                    ClanType type, int requiredLevel,
                    std::function<void()> onSuccess, std::function<void(const PellowError&)> onFailure);
    // Joins the clan, then fetches it and makes it the player's. A join whose clan cannot then be
    // fetched fails with Unknown (the backend has the player in it; the next start-up finds it).
    void JoinClan(const std::string& clanId, std::function<void()> onSuccess,
                  std::function<void(const PellowError&)> onFailure);
    // Leaves the player's clan; only a successful reply clears it. Without a clan it fails at once.
    void LeaveClan(std::function<void()> onSuccess, std::function<void(const PellowError&)> onFailure);
    // The clan becomes the player's (profile included) and its chat channel is listened to; nothing
    // clears it.
    void SetClanForLocalPlayer(const PellowClanPtr& clan);
    void AddMemberToClan(const std::string& clanId, std::function<void()> onSuccess,
                         std::function<void(const vb::hosted::BackendError&)> onFailure);
    void ApplyToClan(const std::string& clanId, std::function<void()> onSuccess,
                     std::function<void(const vb::hosted::BackendError&)> onFailure);
    void GetClanGroupData(const std::string& clanId, std::function<void(const vb::hosted::SharedGroupData&)> onSuccess,
                          std::function<void(const vb::hosted::BackendError&)> onFailure);
    // The groups the entity belongs to.
    void GetGroupMemberships(const EntityKey& entity, std::function<void(const std::vector<GroupMembership>&)> onSuccess,
                             std::function<void(const vb::hosted::BackendError&)> onFailure);

    // The backend and the player this service acts for: unless set, the game's backend and the
    // profile service's player (a tool may run several players side by side).
    void UseBackend(vb::hosted::GameBackend* backend) { _backend = backend; }
    void UsePlayerInfo(ClientPlayerInfo* info) { _playerInfo = info; }
    vb::hosted::GameBackend& Backend() const;
    ClientPlayerInfo* PlayerInfo() const;
    // The local player's clan, or nothing.
    PellowClanPtr CurrentClan() const;

private:
    // Runs a clan function with exactly these arguments and logs the reply's two lines.
    void CallClanFunction(const std::string& functionName, const vb::Json& arguments,
                          std::function<void(const PellowServerResponse&)> onReply,
                          std::function<void(const PellowError&)> onFailure);
    // Fetches the clan and makes it the player's; `context` names the step in the log.
    void AdoptClan(const std::string& clanId, const std::string& context, std::function<void()> onSuccess,
                   std::function<void(const PellowError&)> onFailure);
    void ClearLocalClan();

    std::unique_ptr<::Pellow::SuggestedClans> _suggestedClans;
    std::unique_ptr<::Pellow::ClanCache> _clanCache;
    vb::hosted::GameBackend* _backend = nullptr;
    ClientPlayerInfo* _playerInfo = nullptr;
};

}  // namespace Pellow
