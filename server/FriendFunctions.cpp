/*
 * Keeps a relation between two players as a pair of rows in the friends table, one owned by each,
 * and moves the pair from state to state. Seen from the owner, "pending" is a request sent,
 * "unconfirmed" a request received, an empty tag a friendship, and a missing row reads as "none".
 * A request writes the first two, accepting or a referral empties both tags, and rejecting,
 * retracting, removing or blocking deletes both rows. Refusals are returned before the first
 * write, and signal grants are updated after the rows. The caller's transaction keeps the two rows
 * in step.
 */
#include "server/FriendFunctions.h"

#include <sstream>

#include "server/Database.h"
#include "server/FunctionReply.h"
#include "server/JsonBody.h"
#include "server/Players.h"
#include "server/ServerState.h"
#include "server/SignalGrants.h"

namespace velbrook::server {

namespace {
using json = nlohmann::json;
using Pellow::PellowErrorCode;

// The empty tag already means friendship, so a missing row needs a value of its own. Callers must
// tell "none" from an empty string, or strangers would pass for friends.
std::string Tag(Database& db, const std::string& owner, const std::string& other) {
    SqlRow row;
    if (!db.QueryOne("SELECT tag FROM friends WHERE owner = ? AND friend = ?", {owner, other}, row)) return "none";
    return row.Text(0);
}

// Counts rows whatever their tag, so open requests, sent or received, take up places just as
// friends do. COUNT gives a row even for a player with no entries, so column 0 can be read without
// checking the result.
int64_t EntryCount(Database& db, const std::string& owner) {
    SqlRow row;
    db.QueryOne("SELECT COUNT(*) FROM friends WHERE owner = ?", {owner}, row);
    return row.Int(0);
}

// Writes both directions with one time; tagA is what a sees about b, and tagB what b sees about a.
// An existing pair is overwritten, not duplicated, and its since is renewed, so accepting an old
// request moves the entry to the end of FriendsList.
void SetPair(Database& db, const std::string& a, const std::string& tagA, const std::string& b, const std::string& tagB) {
    int64_t now = Players::Now();
    const char* sql = "INSERT INTO friends(owner, friend, tag, since) VALUES(?, ?, ?, ?) "
                      "ON CONFLICT(owner, friend) DO UPDATE SET tag = excluded.tag, since = excluded.since";
    db.Exec(sql, {a, b, tagA, now});
    db.Exec(sql, {b, a, tagB, now});
}

json UnknownPlayer() { return FunctionReply::BackendError(FunctionReply::AccountNotFound, "No player has that id"); }

// The other player of a friend function, or the refusal that ends it.
std::optional<json> CheckOther(RequestContext& c, const std::string& other) {
    // An empty result means the caller may go on; a value is the finished reply, to be returned as
    // it is. The own id is refused first, since a pair needs two different owners.
    if (other == c.MasterId)
        return FunctionReply::GameError(PellowErrorCode::CannotAddYourselfAsFriend, "That is your own id");
    if (!Players::Find(c.Db, other)) return UnknownPlayer();
    return std::nullopt;
}

std::string OtherId(const json& params) { return JsonBody::String(params, "friendPlayFabId", 300); }
}  // namespace

// The smaller id comes first, so both players arrive at the same name: A with B and B with A both
// give friend-A-B.
std::string FriendFunctions::FriendChannel(const std::string& a, const std::string& b) {
    return a < b ? "friend-" + a + "-" + b : "friend-" + b + "-" + a;
}

// Both rows must exist with an empty tag. A missing row reads as "none", which is not empty, so a
// relation held by one side only does not count.
bool FriendFunctions::AreFriends(Database& db, const std::string& a, const std::string& b) {
    return Tag(db, a, b).empty() && Tag(db, b, a).empty();
}

// The list is one comma-separated text under the player's blocked-players key, and no stored value
// means nobody is blocked. Whole ids are compared, so a list of "12,345" blocks 12 but not 34.
// Both players' lists are read, because a block by either one counts.
bool FriendFunctions::IsBlockedEitherWay(Database& db, const std::string& a, const std::string& b) {
    auto lists = [&](const std::string& owner, const std::string& other) {
        auto value = Players::UserData(db, owner, true, "blocked-players");
        if (!value) return false;
        std::stringstream list(*value);
        std::string id;
        while (std::getline(list, id, ','))
            if (id == other) return true;
        return false;
    };
    return lists(a, b) || lists(b, a);
}

// Works from any state, and with no rows at all it changes nothing. The channel's subscriptions
// are deleted without regard to who holds them, so neither player stays subscribed to it.
void FriendFunctions::EndRelation(Database& db, const std::string& a, const std::string& b) {
    db.Exec("DELETE FROM friends WHERE (owner = ? AND friend = ?) OR (owner = ? AND friend = ?)", {a, b, b, a});
    db.Exec("DELETE FROM subscriptions WHERE channel = ?", {FriendChannel(a, b)});
}

json FriendFunctions::SendFriendRequest(RequestContext& c, const json& params) {
    std::string other = OtherId(params);
    if (auto refusal = CheckOther(c, other)) return *refusal;
    if (IsBlockedEitherWay(c.Db, c.MasterId, other))
        return FunctionReply::GameError(PellowErrorCode::PlayerOnBlockedList, "One of you has blocked the other");
    std::string tag = Tag(c.Db, c.MasterId, other);
    // The empty tag has to be tested before the check against "none", or friends would be told
    // that a request is open.
    if (tag.empty()) return FunctionReply::GameError(PellowErrorCode::AlreadyFriends, "You are already friends");
    // Here the tag is "pending" or "unconfirmed", so a request the other player has already sent
    // also ends up in this refusal; it has to be accepted instead.
    if (tag != "none")
        return FunctionReply::GameError(PellowErrorCode::AlreadySentFriendRequest, "A request between you is open");
    if (EntryCount(c.Db, c.MasterId) > cFriendLimit)
        return FunctionReply::GameError(PellowErrorCode::FriendLimitReached, "Your friends list is full");
    if (EntryCount(c.Db, other) > cFriendLimit)
        return FunctionReply::GameError(PellowErrorCode::FriendLimitReachedOnAdd, "Their friends list is full");
    // From here on the two sides differ: "pending" lets the caller retract, and "unconfirmed" lets
    // the other player accept or reject.
    SetPair(c.Db, c.MasterId, "pending", other, "unconfirmed");
    SignalGrants::Grant(c.Db, c.MasterId, other, SignalGrants::FriendInvite);
    return FunctionReply::Success();
}

json FriendFunctions::AddTwoFriendsOnReferral(RequestContext& c, const json& params) {
    std::string other = OtherId(params);
    if (auto refusal = CheckOther(c, other)) return *refusal;
    SqlRow referral;
    // Either of the two may make the call, so the referral is looked up in both directions.
    if (!c.Db.QueryOne("SELECT referrer, referred, friends_added FROM referrals WHERE (referrer = ? AND referred = ?) "
                       "OR (referrer = ? AND referred = ?)",
                       {other, c.MasterId, c.MasterId, other}, referral))
        return FunctionReply::GameError(PellowErrorCode::Unknown, "There is no referral between you");
    if (referral.Int(2) != 0)
        return FunctionReply::GameError(PellowErrorCode::FriendReferalRewardAlreadyClaimed, "The referral was used");
    if (IsBlockedEitherWay(c.Db, c.MasterId, other))
        return FunctionReply::GameError(PellowErrorCode::PlayerOnBlockedList, "One of you has blocked the other");
    if (AreFriends(c.Db, c.MasterId, other))
        return FunctionReply::GameError(PellowErrorCode::AlreadyFriends, "You are already friends");
    // Friends were refused above, so a tag other than "none" is a request in one direction or the
    // other.
    bool open = Tag(c.Db, c.MasterId, other) != "none";
    // An open request between the two is turned into the friendship, so it takes no new place.
    if (!open && (EntryCount(c.Db, c.MasterId) > cFriendLimit || EntryCount(c.Db, other) > cFriendLimit))
        return FunctionReply::GameError(PellowErrorCode::FriendLimitReachedAfterReferral, "A friends list is full");
    // Skips the request step: both tags become empty at once, whichever side had asked before.
    SetPair(c.Db, c.MasterId, "", other, "");
    // Uses the ids as the row stores them, because the caller may be either the referrer or the
    // referred player.
    c.Db.Exec("UPDATE referrals SET friends_added = 1 WHERE referrer = ? AND referred = ?",
              {referral.Text(0), referral.Text(1)});
    SignalGrants::Grant(c.Db, c.MasterId, other, SignalGrants::ReferredFriendAccepted);
    return FunctionReply::Success();
}

json FriendFunctions::AcceptFriendRequest(RequestContext& c, const json& params) {
    std::string other = OtherId(params);
    if (auto refusal = CheckOther(c, other)) return *refusal;
    // Only the receiver's row carries "unconfirmed", so the sender cannot accept their own
    // request.
    if (Tag(c.Db, c.MasterId, other) != "unconfirmed")
        return FunctionReply::GameError(PellowErrorCode::Unknown, "That player has sent you no request");
    SetPair(c.Db, c.MasterId, "", other, "");
    SignalGrants::Grant(c.Db, c.MasterId, other, SignalGrants::FriendInviteAccepted);
    return FunctionReply::Success();
}

json FriendFunctions::RejectFriendRequest(RequestContext& c, const json& params) {
    std::string other = OtherId(params);
    if (auto refusal = CheckOther(c, other)) return *refusal;
    if (Tag(c.Db, c.MasterId, other) != "unconfirmed")
        return FunctionReply::GameError(PellowErrorCode::Unknown, "That player has sent you no request");
    // Both rows go, so the sender's "pending" entry disappears too and a new request can be sent
    // later.
    EndRelation(c.Db, c.MasterId, other);
    SignalGrants::Clear(c.Db, c.MasterId, other);
    return FunctionReply::Success();
}

json FriendFunctions::RetractFriendRequest(RequestContext& c, const json& params) {
    std::string other = OtherId(params);
    if (auto refusal = CheckOther(c, other)) return *refusal;
    // The mirror of rejecting: only the sender's row is "pending", so the receiver cannot use this
    // call.
    if (Tag(c.Db, c.MasterId, other) != "pending")
        return FunctionReply::GameError(PellowErrorCode::Unknown, "You have sent that player no request");
    EndRelation(c.Db, c.MasterId, other);
    SignalGrants::Clear(c.Db, c.MasterId, other);
    return FunctionReply::Success();
}

json FriendFunctions::RemoveFriend(RequestContext& c, const json& params) {
    std::string other = OtherId(params);
    if (auto refusal = CheckOther(c, other)) return *refusal;
    // An open request is refused here; it is ended by rejecting or retracting it.
    if (!AreFriends(c.Db, c.MasterId, other))
        return FunctionReply::GameError(PellowErrorCode::Unknown, "You are not friends");
    EndRelation(c.Db, c.MasterId, other);
    SignalGrants::Grant(c.Db, c.MasterId, other, SignalGrants::RemovedFriend);
    return FunctionReply::Success();
}

json FriendFunctions::BlockPlayer(RequestContext& c, const json& params) {
    std::string other = OtherId(params);
    if (other == c.MasterId) return FunctionReply::GameError(PellowErrorCode::Unknown, "Players cannot block themselves");
    if (!Players::Find(c.Db, other)) return UnknownPlayer();
    auto list = Players::UserData(c.Db, c.MasterId, true, "blocked-players").value_or("");
    std::stringstream current(list);
    std::string id;
    bool listed = false;
    while (std::getline(current, id, ','))
        if (id == other) listed = true;
    // Keeps each id in the list once: blocking C turns "A,B" into "A,B,C", and blocking B again
    // leaves it unchanged. The first id is stored without a leading comma.
    if (!listed) list = list.empty() ? other : list + "," + other;
    Players::SetUserData(c.Db, c.MasterId, true, "blocked-players", list);
    // Runs whether the two were friends, had an open request or had no relation, and also when the
    // player was already on the list.
    EndRelation(c.Db, c.MasterId, other);
    // Cleared in both directions, unlike a rejected or retracted request, which clears only the
    // caller's side.
    SignalGrants::Clear(c.Db, c.MasterId, other);
    SignalGrants::Clear(c.Db, other, c.MasterId);
    return FunctionReply::Success();
}

json FriendFunctions::ClaimReferalReward(RequestContext& c, const json& params) {
    std::string referred = JsonBody::String(params, "referedPlayerID", 300);
    if (!Players::Find(c.Db, referred)) return UnknownPlayer();
    SqlRow referral;
    // Only the referrer's direction is searched, so the referred player cannot collect this
    // reward.
    if (!c.Db.QueryOne("SELECT reward_claimed FROM referrals WHERE referrer = ? AND referred = ?", {c.MasterId, referred},
                       referral))
        return FunctionReply::GameError(PellowErrorCode::Unknown, "You did not refer that player");
    // This flag is separate from friends_added, so using the referral for a friendship does not
    // use up the reward.
    if (referral.Int(0) != 0)
        return FunctionReply::GameError(PellowErrorCode::FriendReferalRewardAlreadyClaimed, "The reward was claimed");
    c.Db.Exec("UPDATE referrals SET reward_claimed = 1 WHERE referrer = ? AND referred = ?", {c.MasterId, referred});
    Players::AddCurrency(c.Db, c.MasterId, "HC", cReferralReward);
    return FunctionReply::Success({}, cReferralReward);
}

json FriendFunctions::FriendsList(RequestContext& c) {
    json friends = json::array();
    for (auto& row : c.Db.Query("SELECT friend, tag FROM friends WHERE owner = ? ORDER BY since, friend", {c.MasterId})) {
        auto account = Players::Find(c.Db, row.Text(0));
        // Rows whose account can no longer be found are left out of the reply but stay in the
        // table.
        if (!account) continue;
        json tags = json::array();
        // A confirmed friend gets an empty Tags list, and an open request gets one entry,
        // "pending" or "unconfirmed".
        if (!row.Text(1).empty()) tags.push_back(row.Text(1));
        friends.push_back({{"FriendPlayFabId", account->MasterId},
                           {"TitleDisplayName", account->DisplayName},
                           {"Tags", tags},
                           {"Profile", Players::ProfileModel(*account, c.State.Options.TitleId)}});
    }
    return friends;
}

}  // namespace velbrook::server
