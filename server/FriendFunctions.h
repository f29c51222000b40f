#pragma once
#include <nlohmann/json.hpp>

#include <string>

#include "server/RequestContext.h"

namespace velbrook::server {

class Database;

// Friend requests, friendships, blocks and referrals, decided here whatever the client checked.
// Rows of the friends table run both ways: tag "" a friend, "pending" a request the owner sent,
// "unconfirmed" one the owner received.
class FriendFunctions {
public:
    static nlohmann::json SendFriendRequest(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json AddTwoFriendsOnReferral(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json AcceptFriendRequest(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json RejectFriendRequest(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json RemoveFriend(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json RetractFriendRequest(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json BlockPlayer(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json ClaimReferalReward(RequestContext& c, const nlohmann::json& params);

    // The caller's friends list, as the backend's friends list call answers it.
    static nlohmann::json FriendsList(RequestContext& c);
    static bool AreFriends(Database& db, const std::string& a, const std::string& b);
    static bool IsBlockedEitherWay(Database& db, const std::string& a, const std::string& b);
    // Ends any friendship or request between the two, and the friend channel with it.
    static void EndRelation(Database& db, const std::string& a, const std::string& b);
    static std::string FriendChannel(const std::string& a, const std::string& b);

    static constexpr int cFriendLimit = 24;
    static constexpr int64_t cReferralReward = 50;
};

}  // namespace velbrook::server
