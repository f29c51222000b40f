/*
 * Keeps clans and their memberships in the database and announces changes on the clan's channel.
 * The calls that take params answer a broken game rule with a FunctionReply error inside a normal
 * reply, while the group calls throw HttpError instead; AddMembers bridges the two by running
 * JoinClan and converting its reply. A player is meant to be in one clan at a time, so creating
 * and joining both check ClanOf before inserting. Membership rows are the single source for the
 * member count, which is computed on demand and not stored.
 */
#include "server/ClanFunctions.h"

#include "server/Channels.h"
#include "server/Crypto.h"
#include "server/Database.h"
#include "server/FunctionReply.h"
#include "server/HttpError.h"
#include "server/JsonBody.h"
#include "server/Players.h"
#include "server/TextRules.h"

namespace velbrook::server {

namespace {
using json = nlohmann::json;
using Pellow::PellowErrorCode;

// COUNT(*) yields a row even when nothing matches, so the result of QueryOne needs no check; an
// unknown clan counts as 0.
int64_t MemberCount(Database& db, const std::string& clanId) {
    SqlRow row;
    db.QueryOne("SELECT COUNT(*) FROM clan_members WHERE clan_id = ?", {clanId}, row);
    return row.Int(0);
}

// Reads one row, so it relies on a player having at most one membership. Creating and joining keep
// to that by refusing when this returns a value.
std::optional<std::string> ClanOf(Database& db, const std::string& masterId) {
    SqlRow row;
    if (!db.QueryOne("SELECT clan_id FROM clan_members WHERE master_id = ?", {masterId}, row)) return std::nullopt;
    return row.Text(0);
}

// Appends the event to the clan's channel, then adds the channel's subscribers to c.Wake so that
// their waiting polls are woken for it. The type travels as text, and the player is named by title
// id, not master id.
void Notice(RequestContext& c, const std::string& clanId, int type) {
    std::string channel = "clanchat-" + clanId;
    json payload = {{"messagetype", std::to_string(type)}, {"playerid", c.TitleId}};
    Channels::Append(c.Db, channel, Channels::Message, "server", payload, nullptr);
    for (auto& id : Channels::Subscribers(c.Db, channel)) c.Wake.push_back(id);
}

// "Open", "OnApplication", "Private", or the game's numbers for them: 0, 1, 2.
std::optional<std::string> ClanType(const json& params) {
    auto found = params.find("clanType");
    // A missing or null type means "Open".
    if (found == params.end() || found->is_null()) return "Open";
    static const char* names[] = {"Open", "OnApplication", "Private"};
    if (found->is_number_integer()) {
        auto n = found->get<int64_t>();
        // The check guards the array index below: 2 gives "Private", while 3 or -1 gives no type,
        // which ClanCreated turns into a game error.
        if (n < 0 || n > 2) return std::nullopt;
        return names[n];
    }
    // A value of the wrong JSON kind, such as 1.5 or a list, is a bad request, unlike an unknown
    // name, which returns no type. Names must match exactly, including case.
    if (!found->is_string()) throw HttpError::BadRequest("\"clanType\" must be a name or number");
    for (auto* name : names)
        if (found->get<std::string>() == name) return name;
    return std::nullopt;
}

// Reads the clan by column position, so the row must come from FindClan; the member count takes a
// query of its own.
json GroupRecord(Database& db, const SqlRow& clan) {
    return {{"Group", {{"Id", clan.Text(0)}, {"Type", "group"}}}, {"GroupName", clan.Text(1)},
            {"Description", clan.Text(2)},                       {"BadgeID", clan.Text(3)},
            {"ClanType", clan.Text(4)},                          {"RequiredLevel", clan.Int(5)},
            {"Language", clan.Text(6)},                          {"MemberCount", MemberCount(db, clan.Text(0))}};
}

// The column order is a contract: GroupRecord reads all seven by index, and JoinClan takes the
// type from 4 and the required level from 5. A new column belongs at the end.
bool FindClan(Database& db, const std::string& clanId, SqlRow& clan) {
    return db.QueryOne("SELECT clan_id, name, description, badge_id, clan_type, required_level, language FROM clans "
                       "WHERE clan_id = ?",
                       {clanId}, clan);
}
}  // namespace

// Creates the clan with the caller as its first member. Every check comes before the first insert,
// so a refusal leaves no rows behind.
json ClanFunctions::ClanCreated(RequestContext& c, const json& params) {
    std::string name = JsonBody::String(params, "clanName", 256);
    std::string description = JsonBody::OptionalString(params, "description", 1024).value_or("");
    std::string badge = JsonBody::OptionalString(params, "badgeID", 64).value_or("");
    std::string continent = JsonBody::OptionalString(params, "continentCode", 8).value_or("");
    std::string country = JsonBody::OptionalString(params, "countryCode", 8).value_or("");
    std::string language = JsonBody::OptionalString(params, "language", 16).value_or("");
    auto type = ClanType(params);
    int64_t level = JsonBody::OptionalInt(params, "requiredLevel").value_or(0);
    // Counts UTF-16 units, not bytes or visible characters: an emoji outside the basic plane
    // counts as 2, so 16 of them fill the limit of 32. A name without a valid length becomes 0 and
    // is refused like an empty one.
    auto nameLength = TextRules::Utf16Length(name).value_or(0);
    if (!type || level < 0 || level > 10 || nameLength == 0 || nameLength > 32)
        return FunctionReply::GameError(PellowErrorCode::Unknown, "The clan's name, type or level is not allowed");
    if (ClanOf(c.Db, c.MasterId)) return FunctionReply::GameError(PellowErrorCode::Unknown, "You are already in a clan");
    std::string clanId = Crypto::NewId();
    c.Db.Exec("INSERT INTO clans(clan_id, name, description, badge_id, continent, country, language, clan_type, "
              "required_level, created) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {clanId, name, description, badge, continent, country, language, *type, level, Players::Now()});
    // The creator joins by the same kind of row as later members, so the new clan starts with a
    // count of 1.
    c.Db.Exec("INSERT INTO clan_members(master_id, clan_id, joined) VALUES(?, ?, ?)", {c.MasterId, clanId, Players::Now()});
    Notice(c, clanId, 5);
    return FunctionReply::Success(clanId);
}

// Tests the rules one by one and returns the first that fails, so the order decides which message
// the player sees. AddMembers also runs through here.
json ClanFunctions::JoinClan(RequestContext& c, const json& params) {
    std::string clanId = JsonBody::String(params, "clanID", 300);
    SqlRow clan;
    if (!FindClan(c.Db, clanId, clan)) return FunctionReply::GameError(PellowErrorCode::Unknown, "No clan has that id");
    if (ClanOf(c.Db, c.MasterId)) return FunctionReply::GameError(PellowErrorCode::Unknown, "You are already in a clan");
    // A clan with 24 members takes one more; at 25 it is full.
    if (MemberCount(c.Db, clanId) >= cMemberLimit)
        return FunctionReply::GameError(PellowErrorCode::Unknown, "The clan is full");
    if (clan.Text(4) != "Open") return FunctionReply::GameError(PellowErrorCode::Unknown, "The clan is not open");
    auto account = Players::Find(c.Db, c.MasterId);
    // A level equal to the required one is enough: with 5 required, 5 joins and 4 does not.
    if (!account || account->Level < clan.Int(5))
        return FunctionReply::GameError(PellowErrorCode::Unknown, "Your level is below the clan's");
    c.Db.Exec("INSERT INTO clan_members(master_id, clan_id, joined) VALUES(?, ?, ?)", {c.MasterId, clanId, Players::Now()});
    // Drops the player's applications to all clans, not just this one, since the player now has a
    // clan.
    c.Db.Exec("DELETE FROM clan_applications WHERE master_id = ?", {c.MasterId});
    Notice(c, clanId, 3);
    return FunctionReply::Success();
}

// The id sent must be that of the clan the player is in; an outdated id is refused instead of
// leaving whichever clan is current.
json ClanFunctions::LeaveClan(RequestContext& c, const json& params) {
    std::string clanId = JsonBody::String(params, "clanID", 300);
    auto current = ClanOf(c.Db, c.MasterId);
    if (!current || *current != clanId)
        return FunctionReply::GameError(PellowErrorCode::Unknown, "You are not a member of that clan");
    // Comes before the deletes because Notice collects the subscribers: once the subscription is
    // gone, the leaving player would no longer be among those woken.
    Notice(c, clanId, 4);
    c.Db.Exec("DELETE FROM clan_members WHERE master_id = ?", {c.MasterId});
    c.Db.Exec("DELETE FROM subscriptions WHERE master_id = ? AND channel = ?", {c.MasterId, "clanchat-" + clanId});
    // Counts after the membership is deleted, so 0 means the last member has just left and the
    // clan goes too.
    if (MemberCount(c.Db, clanId) == 0) c.Db.Exec("DELETE FROM clans WHERE clan_id = ?", {clanId});
    return FunctionReply::Success();
}

// Suggests up to ten clans that have room, leaving out the player's own. Continent and country are
// read, but their values do not affect the choice.
json ClanFunctions::GetSuggestedClans(RequestContext& c, const json& params) {
    JsonBody::OptionalString(params, "continentCode", 8);
    JsonBody::OptionalString(params, "countryCode", 8);
    std::string language = JsonBody::OptionalString(params, "language", 16).value_or("");
    std::string own = ClanOf(c.Db, c.MasterId).value_or("");
    json list = json::array();
    // Clans in the requested language come first, then larger ones, then older ones: an "en" clan
    // with 3 members precedes an "fr" clan with 20 when "en" is asked for. The LEFT JOIN with
    // COUNT(m.master_id) gives a clan without members 0 instead of dropping it. The id as the last
    // sort key keeps the order stable.
    for (auto& row : c.Db.Query(
             "SELECT c.clan_id, c.name, c.description, c.badge_id, COUNT(m.master_id) AS members FROM clans c "
             "LEFT JOIN clan_members m ON m.clan_id = c.clan_id WHERE c.clan_id <> ? GROUP BY c.clan_id "
             "HAVING members < ? ORDER BY (c.language = ?) DESC, members DESC, c.created, c.clan_id LIMIT ?",
             {own, int64_t(cMemberLimit), language, int64_t(cSuggestions)}))
        list.push_back({{"ID", row.Text(0)},          {"ClanId", row.Text(0)},   {"Name", row.Text(1)},
                        {"Description", row.Text(2)}, {"BadgeID", row.Text(3)}, {"MemberCount", row.Text(4)}});
    // The list is sent as JSON text inside the reply, so the receiver has to parse it a second
    // time. MemberCount is text here but a number in GroupRecord.
    return FunctionReply::Success(list.dump());
}

json ClanFunctions::GetGroup(RequestContext& c) {
    std::string id = JsonBody::String(JsonBody::Object(c.Body, "group"), "id", 300);
    SqlRow clan;
    if (!FindClan(c.Db, id, clan)) throw HttpError(404, 1001, "GroupNotFound", "No group has that id");
    return GroupRecord(c.Db, clan);
}

// Lists the clan of the player named by title id, or of the caller when the entity is empty. The
// result is a list, yet it holds at most one group.
json ClanFunctions::ListMemberships(RequestContext& c) {
    const json& entity = JsonBody::Object(c.Body, "entity");
    std::string master = c.MasterId;
    if (!entity.empty()) {
        auto account = Players::FindByTitleId(c.Db, JsonBody::String(entity, "id", 300));
        if (!account) throw HttpError::NotFound("No player has that id");
        master = account->MasterId;
    }
    json groups = json::array();
    if (auto clanId = ClanOf(c.Db, master)) {
        SqlRow clan;
        // A membership whose clan row cannot be found gives an empty list, not an error.
        if (FindClan(c.Db, *clanId, clan)) groups.push_back(GroupRecord(c.Db, clan));
    }
    return {{"Groups", groups}};
}

json ClanFunctions::GroupMembers(RequestContext& c) {
    std::string id = JsonBody::String(c.Body, "sharedGroupId", 300);
    SqlRow clan;
    if (!FindClan(c.Db, id, clan)) throw HttpError(404, 1001, "GroupNotFound", "No group has that id");
    json members = json::array();
    // Lists title ids, the longest-standing member first; rowid settles the order of members with
    // the same join time.
    for (auto& row : c.Db.Query("SELECT p.title_id FROM clan_members m JOIN players p ON p.master_id = m.master_id "
                                "WHERE m.clan_id = ? ORDER BY m.joined, m.rowid",
                                {id}))
        members.push_back(row.Text(0));
    return {{"Members", members}, {"Data", json::object()}};
}

json ClanFunctions::AddMembers(RequestContext& c) {
    // Players add only themselves, under the rules of joining.
    std::string id = JsonBody::String(JsonBody::Object(c.Body, "group"), "id", 300);
    auto members = c.Body.find("members");
    if (members == c.Body.end() || !members->is_array() || members->size() != 1 || !(*members)[0].is_object())
        throw HttpError::BadRequest("\"members\" must hold one entity");
    if (JsonBody::String((*members)[0], "id", 300) != c.TitleId)
        throw HttpError::Forbidden("Players may add only themselves to a group");
    // Reuses JoinClan so that the limit, type and level rules stay in one place. Its refusals are
    // ordinary replies, so a false "success" is turned into a 403 that carries the same message.
    json reply = JoinClan(c, {{"clanID", id}});
    if (!reply["success"].get<bool>()) throw HttpError::Forbidden(reply["errorMessage"].get<std::string>());
    return json::object();
}

json ClanFunctions::ApplyToGroup(RequestContext& c) {
    std::string id = JsonBody::String(JsonBody::Object(c.Body, "group"), "id", 300);
    SqlRow clan;
    if (!FindClan(c.Db, id, clan)) throw HttpError(404, 1001, "GroupNotFound", "No group has that id");
    // OR IGNORE makes applying twice harmless where the table keeps the pair unique: the second
    // call succeeds and adds nothing.
    c.Db.Exec("INSERT OR IGNORE INTO clan_applications(clan_id, master_id) VALUES(?, ?)", {id, c.MasterId});
    return json::object();
}

}  // namespace velbrook::server
