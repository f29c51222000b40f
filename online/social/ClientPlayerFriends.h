#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "foundation/errors/PellowError.h"
#include "hosted/BackendErrorCode.h"

namespace Pellow {

// One entry of the friends lists: a friend, an invite the player sent, or one waiting for an answer.
struct FriendRecord {
    enum class Status { Friend, Pending, Unconfirmed };
    std::string MasterPlayerId;
    std::string TitlePlayerId;
    std::string DisplayName;
    Status State = Status::Friend;
};

// The player's friends list, kept by the profile service.
class ClientPlayerFriends {
public:
    // Refreshes the list from the backend; answers through exactly one callback.
    void Refresh(bool checkReferrals, std::function<void()> onSuccess,
                 std::function<void(vb::hosted::BackendErrorCode)> onFailure);
    int refreshCount() const { return _refreshCount; }
    // A refresh has succeeded since the game started.
    bool GotInitialRequest() const { return *_gotInitialRequest; }
    // Makes a player this one referred and this one friends ("AddTwoFriendsOnReferral"), unless the
    // lists are full (FriendLimitReached, unsent).
    void AddRefereeAsFriend(const std::string& playerID, std::function<void()> onSuccess,
                            std::function<void(const PellowError&)> onFailure);

    // Every entry by title-player id, friends and invites alike.
    const std::map<std::string, FriendRecord>& Friends() const { return _friends; }
    void SetFriends(std::map<std::string, FriendRecord> friends) { _friends = std::move(friends); }
    // Invites from others not yet answered.
    int UnconfirmedInviteCount() const;
    // The entry whose master id is this, or none.
    const FriendRecord* FindByMasterId(const std::string& masterPlayerId) const;

    // Master ids of the players the local player blocked.
    const std::set<std::string>& BlockedPlayers() const { return _blocked; }
    void SetBlockedPlayers(std::set<std::string> blocked) { _blocked = std::move(blocked); }
    bool IsBlocked(const std::string& masterPlayerId) const { return _blocked.count(masterPlayerId) > 0; }

    static constexpr int cFriendLimit = 24;

private:
    int _refreshCount = 0;
    // Shared with answers that may come after the holder has gone.
    std::shared_ptr<bool> _gotInitialRequest = std::make_shared<bool>(false);
    std::map<std::string, FriendRecord> _friends;
    std::set<std::string> _blocked;
};

}  // namespace Pellow
