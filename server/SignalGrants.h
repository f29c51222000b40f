#pragma once
#include <cstdint>
#include <string>

namespace velbrook::server {

class Database;

// Which signal a player may send to another: the one their last friend function with that player
// allows, once, within a minute.
class SignalGrants {
public:
    enum Type { FriendInviteAccepted = 1, FriendInvite = 2, ReferredFriendAccepted = 3, RemovedFriend = 4 };
    static void Grant(Database& db, const std::string& sender, const std::string& recipient, Type type);
    static void Clear(Database& db, const std::string& sender, const std::string& recipient);
    // True, and the grant used up, when the sender may send this type now.
    static bool Consume(Database& db, const std::string& sender, const std::string& recipient, int type);
    static constexpr int64_t cLifetimeSeconds = 60;
};

}  // namespace velbrook::server
