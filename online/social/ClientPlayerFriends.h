#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Routine.h"
#include "foundation/errors/PellowError.h"
#include "hosted/BackendErrorCode.h"
#include "hosted/GameBackend.h"

namespace Pellow {

class IChannelRefresher;
class IFriendSignals;
class PellowProfile;
class ProfileService;

// A friends-list entry as given by hand (tools and tests that file players without a backend).
struct FriendRecord {
    enum class Status { Friend, Pending, Unconfirmed };
    std::string MasterPlayerId;
    std::string TitlePlayerId;
    std::string DisplayName;
    Status State = Status::Friend;
};

// The local player's social graph as the backend reports it: confirmed friends (by title-player id),
// invites received and sent, and the players blocked; the six friend operations and their signals to
// the other player. Owned by the profile service.
class ClientPlayerFriends {
public:
    using ProfilePtr = std::shared_ptr<PellowProfile>;
    using OnFailure = std::function<void(const PellowError&)>;
    // Friends + invites received + invites sent may not grow past this.
    static constexpr int cFriendLimit = 24;
    static constexpr const char* cBlockedPlayersKey = "blocked-players";

    ClientPlayerFriends();
    ~ClientPlayerFriends();
    ClientPlayerFriends(const ClientPlayerFriends&) = delete;
    ClientPlayerFriends& operator=(const ClientPlayerFriends&) = delete;

    // Keeps the profile service; channels and signals go to the messaging service unless others are given.
    void Init(ProfileService* profileService, IChannelRefresher* channels = nullptr, IFriendSignals* signals = nullptr);

    // Fetches the friends list and its profiles in one batch and rebuilds the lists; one callback runs.
    void Refresh(bool checkReferrals, std::function<void()> onSuccess,
                 std::function<void(vb::hosted::BackendErrorCode)> onFailure);
    // Refresh, resuming each frame until one of its callbacks has run.
    static vb::Routine RefreshAndWait(ProfileService* profileService, bool checkReferrals, std::function<void()> onSuccess,
                                      std::function<void(vb::hosted::BackendErrorCode)> onFailure);
    // Backend read-only data, key to {"Value": ...} or to the text: "blocked-players" replaces the
    // blocked list (comma separated; pieces trimmed, empty ones dropped).
    void ProcessReadOnlyData(const std::map<std::string, std::string>& data);
    // Files the friends-list entries: their profiles come in one batch from the profile cache.
    void ProcessFriendsList(const std::vector<vb::hosted::FriendEntry>& entries, std::function<void()> completion,
                            std::function<void(vb::hosted::BackendErrorCode)> onFailure);

    void SendFriendRequest(const std::string& friendPlayfabID, std::function<void()> onSuccess, OnFailure onFailure);
    void AddRefereeAsFriend(const std::string& friendPlayfabID, std::function<void()> onSuccess, OnFailure onFailure);
    void AcceptFriendInvite(const std::string& friendPlayfabID, std::function<void()> onSuccess, OnFailure onFailure);
    void RejectFriendRequest(const std::string& friendPlayfabID, std::function<void()> onSuccess, OnFailure onFailure);
    void RemoveFriend(const std::string& friendToRemoveID, std::function<void()> onSuccess, OnFailure onFailure);
    void RetractFriendInvite(const std::string& profileToRetractInviteID, std::function<void()> onSuccess,
                             OnFailure onFailure);
    // After a successful block: the player is blocked and leaves every list (and their channel goes).
    void RemoveBlockedUserFromLists(const PellowProfile& profile);

    bool IsPendingFriend(const PellowProfile& profile) const;
    bool IsUnconfirmedFriend(const PellowProfile& profile) const;
    // The player with this master id is blocked (whole ids only).
    bool IsBlocked(const std::string& masterPlayerId) const;

    const std::map<std::string, ProfilePtr>& Friends() const { return _friends; }
    bool HasFriends() const { return !_friends.empty(); }
    const std::vector<ProfilePtr>& UnconfirmedFriends() const { return _unconfirmedFriends; }
    bool HasUnconfirmedFriends() const { return !_unconfirmedFriends.empty(); }
    int UnconfirmedFriendCount() const { return static_cast<int>(_unconfirmedFriends.size()); }
    const std::vector<ProfilePtr>& PendingFriends() const { return _pendingFriends; }
    bool HasPendingFriends() const { return !_pendingFriends.empty(); }
    int PendingFriendCount() const { return static_cast<int>(_pendingFriends.size()); }
    const std::vector<std::string>& BlockedPlayerIDs() const { return _blockedPlayerIDs; }
    int TotalFriends() const { return static_cast<int>(_friends.size()); }
    bool GotInitialRequest() const { return _gotInitialRequest; }
    // No count of online friends exists.
    int OnlineFriends() const { return 0; }
    // The profile of any list with this master id, or none.
    const PellowProfile* FindByMasterId(const std::string& masterPlayerId) const;

    // Replaces every list with these entries, filed by their state (no backend involved).
    void SetFriends(const std::map<std::string, FriendRecord>& records);
    // Every entry of the lists as a record, by title-player id.
    std::map<std::string, FriendRecord> FriendRecords() const;
    void SetBlockedPlayers(const std::set<std::string>& masterIds);

    vb::Event<> OnFriendsRefreshed;

private:
    // Local refusals of a new request (limit, and unless a referral, self and blocked).
    bool Refused(const std::string& id, bool referral, const OnFailure& onFailure) const;
    void Call(const std::string& function, const std::string& logName, const std::string& id,
              std::function<void()> onSuccess, OnFailure onFailure);
    void CompleteRefresh(const std::function<void()>& onSuccess);
    IChannelRefresher& Channels() const;
    IFriendSignals& Signals() const;
    void RefreshSeenInvites() const;

    std::map<std::string, ProfilePtr> _friends;
    std::vector<ProfilePtr> _unconfirmedFriends;
    std::vector<ProfilePtr> _pendingFriends;
    std::vector<std::string> _blockedPlayerIDs;
    bool _gotInitialRequest = false;
    ProfileService* _profileService = nullptr;
    IChannelRefresher* _channels = nullptr;
    IFriendSignals* _signals = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Pellow
