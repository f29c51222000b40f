#pragma once
#include <nlohmann/json.hpp>

#include "server/RequestContext.h"

namespace velbrook::server {

// A player's own account: first set-up, display name, picture, deletion. Each acts on the caller.
class ProfileFunctions {
public:
    static nlohmann::json NewPlayerInitialize(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json UpdateDisplayName(RequestContext& c, const nlohmann::json& params);
    static nlohmann::json UpdateAvatarURL(RequestContext& c, const nlohmann::json& params);
    // Deletes the caller, whatever "friendPlayFabId" names.
    static nlohmann::json DeleteAccount(RequestContext& c, const nlohmann::json& params);

    // The caller's read-only player record (the read-only data entry "data"), new when missing.
    static nlohmann::json ReadOnlyRecord(RequestContext& c);
    static void SaveReadOnlyRecord(RequestContext& c, const nlohmann::json& record);
};

}  // namespace velbrook::server
