#pragma once
#include <nlohmann/json.hpp>

#include "server/RequestContext.h"

namespace velbrook::server {

// Daily rewards, containers, default equipment, mail gifts and one-off rewards: each pays or
// grants once, from the title data and the catalogue the server was started with.
class EconomyFunctions {
public:
    static nlohmann::json StartNewAvailableDailyRewardEvent(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json UpgradeContainer(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json GrantDefaultEquipment(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json MailClaimGift(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json CheckRewardClaimState(RequestContext& c, const nlohmann::json& params);
    // The unlock-container call (a route): uses one container and pays what it holds.
    static nlohmann::json UnlockContainer(RequestContext& c);

    // Grants the title data's default items the player does not hold yet.
    static void GrantDefaultItems(RequestContext& c);
};

}  // namespace velbrook::server
