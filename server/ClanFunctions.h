#pragma once
#include <nlohmann/json.hpp>

#include "server/RequestContext.h"

namespace velbrook::server {

// Clans: creation, joining, leaving, suggestions and the group calls. The server publishes the
// clan notices (joined 3, left 4, created 5) on the clan's channel as "server".
class ClanFunctions {
public:
    static nlohmann::json ClanCreated(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json JoinClan(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json LeaveClan(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json GetSuggestedClans(RequestContext& c, const nlohmann::json& params);

    // Group calls (routes, not functions).
    static nlohmann::json GetGroup(RequestContext& c);
    static nlohmann::json ListMemberships(RequestContext& c);
    static nlohmann::json GroupMembers(RequestContext& c);
    static nlohmann::json AddMembers(RequestContext& c);
    static nlohmann::json ApplyToGroup(RequestContext& c);

    static constexpr int cMemberLimit = 25;
    static constexpr int cSuggestions = 10;
};

}  // namespace velbrook::server
