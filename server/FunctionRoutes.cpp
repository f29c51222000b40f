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

const std::map<std::string, Function>& Functions() {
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
        {"GetSuggestedClans", ClanFunctions::GetSuggestedClans},
        {"StartNewAvailableDailyRewardEvent", EconomyFunctions::StartNewAvailableDailyRewardEvent},
        {"UpgradeContainer", EconomyFunctions::UpgradeContainer},
        {"GrantDefaultEquipment", EconomyFunctions::GrantDefaultEquipment},
        {"MailClaimGift", EconomyFunctions::MailClaimGift},
        {"CheckRewardClaimState", EconomyFunctions::CheckRewardClaimState},
    };
    return functions;
}
}  // namespace

void FunctionRoutes::Register(GameServer& server) {
    using A = GameServer::Access;
    server.Post(R"(/v1/function/([A-Za-z]{1,64}))", A::Session, true, [](RequestContext& c) {
        auto found = Functions().find(c.Http.matches[1].str());
        if (found == Functions().end()) throw HttpError(404, 1131, "FunctionNotFound", "No function has that name");
        // The body is the function's parameter map.
        return found->second(c, c.Body);
    });
    server.Post("/v1/group/get", A::Session, false, ClanFunctions::GetGroup);
    server.Post("/v1/group/memberships", A::Session, false, ClanFunctions::ListMemberships);
    server.Post("/v1/group/members", A::Session, false, ClanFunctions::GroupMembers);
    server.Post("/v1/group/add-members", A::Session, true, ClanFunctions::AddMembers);
    server.Post("/v1/group/apply", A::Session, true, ClanFunctions::ApplyToGroup);
    server.Post("/v1/inventory/unlock-container", A::Session, true, EconomyFunctions::UnlockContainer);
}

}  // namespace velbrook::server
