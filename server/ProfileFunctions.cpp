/*
 * Handles the calls by which players set up, rename, picture or delete their own account. Handlers
 * check the parameters first and answer a rejected value with a backend error before any write.
 * Changes to the players row are then copied into the "readonly" entity object, while the set-up
 * state lives in a separate read-only user data record.
 */
#include "server/ProfileFunctions.h"

#include "server/Channels.h"
#include "server/EconomyFunctions.h"
#include "server/FunctionReply.h"
#include "server/JsonBody.h"
#include "server/Players.h"
#include "server/TextRules.h"

namespace velbrook::server {

namespace {
using json = nlohmann::json;
}

json ProfileFunctions::ReadOnlyRecord(RequestContext& c) {
    auto text = Players::UserData(c.Db, c.MasterId, true, "data");
    // Parsing with exceptions off yields a discarded value for malformed text. That, a missing
    // entry and JSON of another type all fail the object test and get the default record, which is
    // not stored until SaveReadOnlyRecord is called.
    json record = text ? json::parse(*text, nullptr, false) : json();
    if (!record.is_object())
        record = {{"TitleDataVersion", "development"}, {"InitizedRemotely", false},
                  {"DailyRewardEvents", json::array()}, {"ClaimedMailGifts", json::array()},
                  {"OneOffRewards", {{"FacebookLoginReward", false}}}};
    return record;
}

void ProfileFunctions::SaveReadOnlyRecord(RequestContext& c, const json& record) {
    Players::SetUserData(c.Db, c.MasterId, true, "data", record.dump());
}

json ProfileFunctions::NewPlayerInitialize(RequestContext& c, const json& params) {
    std::string version = JsonBody::OptionalString(params, "titleDataVersion", 64).value_or("development");
    json record = ReadOnlyRecord(c);
    // A second call changes nothing: the default equipment is granted once.
    if (record.value("InitizedRemotely", false) != true) {
        EconomyFunctions::GrantDefaultItems(c);
        record["InitizedRemotely"] = true;
        record["TitleDataVersion"] = version;
        SaveReadOnlyRecord(c, record);
    }
    // The record is sent as JSON text inside the reply, whether or not this call changed it.
    return FunctionReply::Success(record.dump());
}

json ProfileFunctions::UpdateDisplayName(RequestContext& c, const json& params) {
    std::string name = JsonBody::String(params, "newDisplayName", 256);
    if (!TextRules::IsValidDisplayName(name))
        return FunctionReply::BackendError(FunctionReply::InvalidParams, "A name has 3 to 11 letters or digits");
    auto other = Players::FindByDisplayName(c.Db, name);
    // A match on the caller's own row is allowed, so sending the current name again succeeds.
    if (other && other->MasterId != c.MasterId)
        return FunctionReply::BackendError(FunctionReply::NameNotAvailable, "That name is taken");
    c.Db.Exec("UPDATE players SET display_name = ? WHERE master_id = ?", {name, c.MasterId});
    // Must follow the UPDATE, because it copies the name from the row.
    Players::WriteReadOnlyEntity(c.Db, c.MasterId);
    return FunctionReply::Success(name);
}

json ProfileFunctions::UpdateAvatarURL(RequestContext& c, const json& params) {
    std::string url = JsonBody::String(params, "newAvatarURL", 4096);
    if (!TextRules::IsValidAvatarUrl(url))
        return FunctionReply::BackendError(FunctionReply::InvalidParams,
                                           "A picture address is empty or https, at most 512 characters");
    c.Db.Exec("UPDATE players SET avatar_url = ? WHERE master_id = ?", {url, c.MasterId});
    Players::WriteReadOnlyEntity(c.Db, c.MasterId);
    return FunctionReply::Success();
}

json ProfileFunctions::DeleteAccount(RequestContext& c, const json& params) {
    // Read for its type only: the account deleted is the caller's.
    JsonBody::OptionalString(params, "friendPlayFabId", 300);
    SqlRow clan;
    // The clan message and the list of subscribers to wake are prepared before Players::Delete,
    // which removes the membership and possibly the clan itself. The wakes are only collected here
    // and take effect after commit.
    if (c.Db.QueryOne("SELECT clan_id FROM clan_members WHERE master_id = ?", {c.MasterId}, clan)) {
        std::string channel = "clanchat-" + clan.Text(0);
        Channels::Append(c.Db, channel, Channels::Message, "server",
                         {{"messagetype", "4"}, {"playerid", c.TitleId}}, nullptr);
        for (auto& id : Channels::Subscribers(c.Db, channel)) c.Wake.push_back(id);
    }
    Players::Delete(c.Db, c.MasterId);
    return FunctionReply::Success();
}

}  // namespace velbrook::server
