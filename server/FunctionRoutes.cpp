/*
 * Ties request paths to handlers: two name tables become POST routes under /v1/function/, followed
 * by a catch-all for unknown names and fixed routes for groups and containers. The table a
 * function stands in decides whether its route is registered as a write. Each handler is called
 * through GameServer::Post, which has checked the session by then and turns what the handler
 * returns into the reply.
 */
#include "server/FunctionRoutes.h"

#include <httplib.h>

#include <map>

#include "server/ClanFunctions.h"
#include "server/EconomyFunctions.h"
#include "server/FriendFunctions.h"
#include "server/GameServer.h"
#include "server/HttpError.h"
#include "server/ProfileFunctions.h"

namespace velbrook::server {

namespace {
using json = nlohmann::json;
using Function = json (*)(RequestContext&, const json&);

// Functions that only read run beside each other; the rest take the write lock.
const std::map<std::string, Function>& ReadingFunctions() {
    // A function that stores anything does not belong here: its route is registered with write
    // false, and Post then opens its transaction for reading.
    static const std::map<std::string, Function> functions = {
        {"GetSuggestedClans", ClanFunctions::GetSuggestedClans},
    };
    return functions;
}

const std::map<std::string, Function>& Functions() {
    // A name goes in one table only. Routes are tried in the order they were registered, so an
    // entry here would win over the same name in ReadingFunctions.
    static const std::map<std::string, Function> functions = {
        {"NewPlayerInitialize", ProfileFunctions::NewPlayerInitialize},
        {"UpdateDisplayName", ProfileFunctions::UpdateDisplayName},
        {"UpdateAvatarURL", ProfileFunctions::UpdateAvatarURL},
        {"DeleteAccount", ProfileFunctions::DeleteAccount},
        {"BlockPlayer", FriendFunctions::BlockPlayer},
        {"ClaimReferalReward", FriendFunctions::ClaimReferalReward},
        {"SendFriendRequest", FriendFunctions::SendFriendRequest},
        {"AddTwoFriendsOnReferral", FriendFunctions::AddTwoFriendsOnReferral},
        {"AcceptFriendRequest", FriendFunctions::AcceptFriendRequest},
        {"RejectFriendRequest", FriendFunctions::RejectFriendRequest},
        {"RemoveFriend", FriendFunctions::RemoveFriend},
        {"RetractFriendRequest", FriendFunctions::RetractFriendRequest},
        {"ClanCreated", ClanFunctions::ClanCreated},
        {"JoinClan", ClanFunctions::JoinClan},
        {"LeaveClan", ClanFunctions::LeaveClan},
        {"StartNewAvailableDailyRewardEvent", EconomyFunctions::StartNewAvailableDailyRewardEvent},
        {"UpgradeContainer", EconomyFunctions::UpgradeContainer},
        {"GrantDefaultEquipment", EconomyFunctions::GrantDefaultEquipment},
        {"MailClaimGift", EconomyFunctions::MailClaimGift},
        {"CheckRewardClaimState", EconomyFunctions::CheckRewardClaimState},
    };
    return functions;
}
}  // namespace

// The write flag comes from comparing table addresses, which works because both maps are
// function-local statics. Each route keeps its own copy of the function pointer.
void FunctionRoutes::Register(GameServer& server) {
    using A = GameServer::Access;
    // The body is the function's parameter map.
    for (auto* table : {&Functions(), &ReadingFunctions()})
        for (auto& [name, function] : *table)
            server.Post("/v1/function/" + name, A::Session, table == &Functions(),
                        [function = function](RequestContext& c) { return function(c, c.Body); });
    // Must stay after the loop: the first matching pattern wins, and this one matches the named
    // functions too. A caller without a valid session gets 401 here, not 404.
    server.Post(R"(/v1/function/[^/]*)", A::Session, false, [](RequestContext&) -> json {
        throw HttpError(404, 1131, "FunctionNotFound", "No function has that name");
    });
    server.Post("/v1/group/get", A::Session, false, ClanFunctions::GetGroup);
    server.Post("/v1/group/memberships", A::Session, false, ClanFunctions::ListMemberships);
    server.Post("/v1/group/members", A::Session, false, ClanFunctions::GroupMembers);
    server.Post("/v1/group/add-members", A::Session, true, ClanFunctions::AddMembers);
    server.Post("/v1/group/apply", A::Session, true, ClanFunctions::ApplyToGroup);
    server.Post("/v1/inventory/unlock-container", A::Session, true, EconomyFunctions::UnlockContainer);
}

}  // namespace velbrook::server
