/*
 * Answers the account calls of the HTTP API. A handler checks its JSON body, reads or changes rows
 * through c.Db and returns the reply as JSON; it refuses a call by throwing HttpError. Register
 * binds the handlers to their paths. Login turns a device id into a master id and a session token,
 * and the session handlers then act for c.MasterId. A player has two ids: the master id keys the
 * rows, while the title id names the player in entity calls. Title files take two steps:
 * ContentUrl hands out a link with a ticket, and a plain GET route checks that ticket instead of a
 * session.
 */
#include "server/AccountRoutes.h"

#include <httplib.h>

#include "server/Crypto.h"
#include "server/FriendFunctions.h"
#include "server/GameServer.h"
#include "server/HttpError.h"
#include "server/JsonBody.h"
#include "server/Players.h"
#include "server/Sessions.h"
#include "server/TextRules.h"

namespace velbrook::server {

namespace {
using json = nlohmann::json;
// The limit, 61440, for both client-written texts: the entity object in SetObjects and the user
// data value in UpdateUserData.
constexpr size_t cObjectLimit = 60 * 1024;
constexpr int64_t cMaxPlayerLevel = 100000;

// Loads the full account behind the session for handlers that need more than c.MasterId. If the
// player's row is gone, the call is refused as unauthorized rather than as not found.
Players::Account Caller(RequestContext& c) {
    auto account = Players::Find(c.Db, c.MasterId);
    if (!account) throw HttpError::Unauthorized();
    return *account;
}

// Resolves an entity from a request body, whose id is a title id and not a master id. A missing
// type counts as "title_player_account"; a different type is refused before the lookup.
Players::Account AccountOfEntity(RequestContext& c, const json& entity) {
    std::string id = JsonBody::String(entity, "id", 300);
    auto type = JsonBody::OptionalString(entity, "type", 64).value_or("title_player_account");
    if (type != "title_player_account") throw HttpError::BadRequest("Only title player entities have profiles");
    auto account = Players::FindByTitleId(c.Db, id);
    if (!account) throw HttpError::NotFound("No player has that id");
    return *account;
}

// Has three outcomes: a known device logs into its account, an unknown one gets a new account if
// the body asks for it, and otherwise the call ends in 404. A session is issued in the first two
// cases alone. LoginAnswer completes the reply.
json Login(RequestContext& c) {
    std::string deviceId = JsonBody::String(c.Body, "deviceId", 128);
    if (deviceId.empty()) throw HttpError::BadRequest("\"deviceId\" is empty");
    // Creation must be asked for: without the flag, an unknown device id gets the 404 below
    // instead of a new, empty account.
    bool create = JsonBody::OptionalBool(c.Body, "createAccount").value_or(false);
    // The device id is a credential: only its hash is kept.
    std::string deviceHash = Crypto::Sha256Hex("device\n" + deviceId);
    auto& titleData = c.State.Content.Parsed();
    SqlRow row;
    bool created = false;
    Players::Account account;
    if (c.Db.QueryOne("SELECT master_id FROM devices WHERE device_hash = ?", {deviceHash}, row)) {
        c.Db.Exec("UPDATE players SET last_login = ? WHERE master_id = ?", {Players::Now(), row.Text(0)});
        account = *Players::Find(c.Db, row.Text(0));
    } else if (create) {
        account = Players::Create(c.Db, titleData);
        // This row is what lets the next login with the same device find the account; without it
        // each such login would create another player.
        c.Db.Exec("INSERT INTO devices(device_hash, master_id) VALUES(?, ?)", {deviceHash, account.MasterId});
        created = true;
    } else {
        throw HttpError::NotFound("No account is linked to that device");
    }
    std::string token = Sessions::Issue(c.Db, account.MasterId, c.State.Options.SessionLifetimeSeconds);
    // "playFabId" carries the master id and "entity" the title id. LoginAnswer reads "playFabId"
    // back out of this object, so the key must keep its name in both places.
    return {{"playFabId", account.MasterId},
            {"newlyCreated", created},
            {"entity", {{"id", account.TitleId}, {"type", "title_player_account"}}},
            {"sessionToken", token}};
}

// The combined information is read after the login has committed, beside other readers.
json LoginAnswer(RequestContext& c, json written) {
    // Nothing but the JSON from Login arrives here, so the account is looked up again by the
    // master id in it.
    auto account = Players::Find(c.Db, written["playFabId"].get<std::string>());
    if (!account) throw HttpError::NotFound("No account is linked to that device");
    written["infoResultPayload"] =
        Players::CombinedInfo(c.Db, *account, c.State.Content.TitleData(), c.State.Options.TitleId);
    return written;
}

// Shared by the five social and server-code paths. It reads nothing from the request and answers
// 403 whatever the body holds.
json Unverifiable(RequestContext&) {
    throw HttpError(403, 1089, "NotSupported",
                    "Social-network and game-services sign-ins cannot be verified by this server");
}

// Checks the form of the name first and its owner second, then writes it.
json DisplayName(RequestContext& c) {
    std::string name = JsonBody::String(c.Body, "displayName", 256);
    if (!TextRules::IsValidDisplayName(name))
        throw HttpError(400, 1000, "InvalidParams", "A name has 3 to 11 letters or digits");
    auto other = Players::FindByDisplayName(c.Db, name);
    // A match on the caller's own account is let through, so sending the name one already has
    // succeeds instead of answering 409.
    if (other && other->MasterId != c.MasterId) throw HttpError(409, 1058, "NameNotAvailable", "That name is taken");
    c.Db.Exec("UPDATE players SET display_name = ? WHERE master_id = ?", {name, c.MasterId});
    // Must follow the UPDATE: the call is given the player's id but not the new name, so it
    // depends on what the row holds by now.
    Players::WriteReadOnlyEntity(c.Db, c.MasterId);
    return {{"displayName", name}};
}

// The player's statistics as the game reports them; the level is kept (clans admit by it, profiles
// show it), the others are accepted and not kept.
json Statistics(RequestContext& c) {
    auto list = c.Body.find("statistics");
    if (list == c.Body.end() || !list->is_array() || list->size() > 32)
        throw HttpError(400, 1000, "InvalidParams", "statistics must be a list of at most 32 entries");
    // Stays empty when the list has no "level" entry; the call then succeeds without touching the
    // player's row. An empty list ends the same way.
    std::optional<int64_t> level;
    for (const json& entry : *list) {
        if (!entry.is_object()) throw HttpError(400, 1000, "InvalidParams", "A statistic is an object");
        std::string name = JsonBody::String(entry, "name", 64);
        std::optional<int64_t> value = JsonBody::OptionalInt(entry, "value");
        if (!value) throw HttpError(400, 1000, "InvalidParams", "A statistic needs a whole-number value");
        // With several "level" entries the last one wins, and the range check after the loop sees
        // that one alone: 5 followed by 7 stores 7.
        if (name == "level") level = *value;
    }
    // Both ends are allowed, so 1 and 100000 are stored while 0 and 100001 are refused.
    if (level && (*level < 1 || *level > cMaxPlayerLevel))
        throw HttpError(400, 1000, "InvalidParams", "A level is 1 to " + std::to_string(cMaxPlayerLevel));
    if (level) c.Db.Exec("UPDATE players SET level = ? WHERE master_id = ?", {*level, c.MasterId});
    return json::object();
}

// Picks the account by the first key present: the master id, then the display name, then the
// caller. An unknown id therefore ends in 404 even if the body also holds a name that exists.
json AccountInfo(RequestContext& c) {
    std::optional<Players::Account> account;
    if (auto id = JsonBody::OptionalString(c.Body, "playFabId", 300)) account = Players::Find(c.Db, *id);
    else if (auto name = JsonBody::OptionalString(c.Body, "titleDisplayName", 300))
        account = Players::FindByDisplayName(c.Db, *name);
    else account = Players::Find(c.Db, c.MasterId);
    if (!account) throw HttpError::NotFound("No player has that id or name");
    return {{"accountInfo", Players::AccountInfo(*account)}};
}

// Takes the reported player's master id, not the title id used by entity calls. Comment and reason
// may be left out and are then stored as empty text.
json Report(RequestContext& c) {
    std::string reportee = JsonBody::String(c.Body, "reporteeId", 300);
    std::string comment = JsonBody::OptionalString(c.Body, "comment", 1000).value_or("");
    std::string reason = JsonBody::OptionalString(c.Body, "reason", 64).value_or("");
    if (reportee == c.MasterId) throw HttpError::BadRequest("Players cannot report themselves");
    if (!Players::Find(c.Db, reportee)) throw HttpError::NotFound("No player has that id");
    c.Db.Exec("INSERT INTO reports(reporter, reportee, reason, comment, created) VALUES(?, ?, ?, ?, ?)",
              {c.MasterId, reportee, reason, comment, Players::Now()});
    return {{"submissionsRemaining", 5}};
}

json EntityProfile(RequestContext& c) {
    auto account = AccountOfEntity(c, JsonBody::Object(c.Body, "entity"));
    return {{"profile", Players::EntityProfile(c.Db, account)}};
}

// Looks up several players by title id. Unknown ids are left out instead of failing the call, so
// the result can be shorter than the request and must be matched by id, not by position. For
// example, three ids with one unknown give two profiles.
json EntityProfiles(RequestContext& c) {
    auto found = c.Body.find("entities");
    if (found == c.Body.end() || !found->is_array() || found->size() > 100)
        throw HttpError::BadRequest("\"entities\" must be a list of at most 100 entities");
    json profiles = json::array();
    for (auto& entity : *found) {
        if (!entity.is_object()) throw HttpError::BadRequest("An entity must be an object");
        std::string id = JsonBody::String(entity, "id", 300);
        if (auto account = Players::FindByTitleId(c.Db, id)) profiles.push_back(Players::EntityProfile(c.Db, *account));
    }
    return {{"profiles", profiles}};
}

// Stores the caller's "data" object. The list takes 1 to 4 entries, but each must be named "data",
// so they all write the same row and the last one stays.
json SetObjects(RequestContext& c) {
    auto found = c.Body.find("objects");
    if (found == c.Body.end() || !found->is_array() || found->empty() || found->size() > 4)
        throw HttpError::BadRequest("\"objects\" must be a list of objects");
    for (auto& object : *found) {
        if (!object.is_object()) throw HttpError::BadRequest("An object must be an object");
        std::string name = JsonBody::String(object, "objectName", 64);
        // Only the server writes "readonly"; clients own "data".
        if (name != "data") throw HttpError::Forbidden("Clients may set only the object \"data\"");
        std::string text = JsonBody::String(object, "escapedDataObject", cObjectLimit);
        // The false turns off exceptions: bad JSON comes back as a discarded value, which the next
        // line turns into a bad request. Valid JSON that is not an object, such as a list or a
        // number, is refused too.
        json parsed = json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) throw HttpError::BadRequest("The object must be JSON");
        // The text is stored exactly as it was sent, not re-serialised from the parsed value;
        // parsing serves as a check. The upsert needs (master_id, name) to be unique in the table.
        c.Db.Exec("INSERT INTO entity_objects(master_id, name, json) VALUES(?, 'data', ?) "
                  "ON CONFLICT(master_id, name) DO UPDATE SET json = excluded.json",
                  {c.MasterId, text});
    }
    // Reports the number of entries in the request, not the number of rows: two entries give 2
    // although they share one row.
    return {{"setResults", found->size()}};
}

// An empty entity means the caller; otherwise any player's objects can be read by title id. The
// objects are taken out of the full entity profile, so both calls show the same content.
json GetObjects(RequestContext& c) {
    const json& entity = JsonBody::Object(c.Body, "entity");
    auto account = entity.empty() ? Caller(c) : AccountOfEntity(c, entity);
    return {{"objects", Players::EntityProfile(c.Db, account)["Objects"]}};
}

// Serves two routes that differ in the readOnly flag alone. It takes no player id from the body,
// so the data is the caller's own.
json GetUserData(RequestContext& c, bool readOnly) {
    return {{"data", Players::UserDataMap(c.Db, c.MasterId, readOnly)}};
}

json UpdateUserData(RequestContext& c) {
    const json& data = JsonBody::Object(c.Body, "data");
    if (data.empty()) throw HttpError::BadRequest("\"data\" must hold at least one key");
    // After the empty check above, passing this loop means that "data" is the one key present.
    for (auto& [key, value] : data.items())
        if (key != "data") throw HttpError::Forbidden("Clients may set only the user data key \"data\"");
    std::string value = JsonBody::String(data, "data", cObjectLimit);
    Players::SetUserData(c.Db, c.MasterId, false, "data", value);
    // The version is the current time from Players::Now, not a counter.
    return {{"dataVersion", Players::Now()}};
}

// The two halves come from different places: the items are queried by master id, while the
// currency is computed from the account record, which is why Caller is needed.
json Inventory(RequestContext& c) {
    auto account = Caller(c);
    return {{"inventory", Players::Inventory(c.Db, c.MasterId)}, {"virtualCurrency", Players::Currency(account)}};
}

// Ties a device to the caller's account. A device that is new or already the caller's needs no
// flag; one held by another account moves only with forceLink.
json LinkDevice(RequestContext& c) {
    std::string deviceId = JsonBody::String(c.Body, "deviceId", 128);
    if (deviceId.empty()) throw HttpError::BadRequest("\"deviceId\" is empty");
    bool force = JsonBody::OptionalBool(c.Body, "forceLink").value_or(false);
    // The "device\n" prefix must be identical here, in Login and in UnlinkDevice. If one of them
    // changed, its hashes would no longer match the stored rows.
    std::string hash = Crypto::Sha256Hex("device\n" + deviceId);
    SqlRow row;
    // The order of the conditions matters: row is read only after QueryOne has filled it.
    if (c.Db.QueryOne("SELECT master_id FROM devices WHERE device_hash = ?", {hash}, row) && row.Text(0) != c.MasterId &&
        !force)
        throw HttpError(409, 1012, "LinkedDeviceAlreadyClaimed", "That device is linked to another account");
    // Needs device_hash to be unique. A device thus belongs to one account at a time, and a forced
    // link takes it from the former one; an account may hold several devices.
    c.Db.Exec("INSERT INTO devices(device_hash, master_id) VALUES(?, ?) "
              "ON CONFLICT(device_hash) DO UPDATE SET master_id = excluded.master_id",
              {hash, c.MasterId});
    return json::object();
}

json UnlinkDevice(RequestContext& c) {
    std::string deviceId = JsonBody::String(c.Body, "deviceId", 128);
    // Matching on the master id as well keeps a player from unlinking someone else's device. That
    // case deletes no row and gets the same 404 as a device that was never linked.
    if (c.Db.Exec("DELETE FROM devices WHERE device_hash = ? AND master_id = ?",
                  {Crypto::Sha256Hex("device\n" + deviceId), c.MasterId}) == 0)
        throw HttpError(404, 1001, "DeviceNotLinked", "That device is not linked to this account");
    return json::object();
}

// Returns a link instead of the file. The ticket from Content.Ticket becomes the query string, and
// the GET route in Register checks it with the same secret.
json ContentUrl(RequestContext& c) {
    std::string key = JsonBody::String(c.Body, "key", 300);
    if (!c.State.Content.HasFile(key)) throw HttpError(404, 1001, "ContentNotFound", "No title file has that key");
    return {{"url", c.State.BaseUrl + "/v1/content/" + key + "?" +
                        c.State.Content.Ticket(key, Players::Now(), c.State.TicketSecret)}};
}
}  // namespace

// Binds paths to handlers. The entries marked A::Session belong to calls made after login; the
// refused social paths are A::Public.
void AccountRoutes::Register(GameServer& server) {
    using A = GameServer::Access;
    // Login does the writing and LoginAnswer receives its JSON to add the read part, so the two
    // must stay in this order.
    server.PostWriteThenRead("/v1/login", Login, LoginAnswer);
    for (const char* path : {"/v1/login/social", "/v1/login/server-code", "/v1/link/social", "/v1/link/server-code",
                             "/v1/unlink/social"})
        server.Post(path, A::Public, false, Unverifiable);
    // The third argument is true on the routes below whose handlers insert, update or delete rows;
    // a handler that starts to write needs it changed along with its code.
    server.Post("/v1/logout", A::Session, true, [](RequestContext& c) {
        // Skips seven characters, the length of "Bearer ", to get the bare token. substr throws if
        // the header is shorter than that.
        Sessions::Revoke(c.Db, c.Http.get_header_value("Authorization").substr(7));
        return json::object();
    });
    server.Post("/v1/player/combined-info", A::Session, false, [](RequestContext& c) {
        return json {{"infoResultPayload", Players::CombinedInfo(c.Db, Caller(c), c.State.Content.TitleData(),
                                                                 c.State.Options.TitleId)}};
    });
    server.Post("/v1/player/display-name", A::Session, true, DisplayName);
    server.Post("/v1/player/statistics", A::Session, true, Statistics);
    server.Post("/v1/account/info", A::Session, false, AccountInfo);
    server.Post("/v1/player/report", A::Session, true, Report);
    server.Post("/v1/friends/list", A::Session, false, [](RequestContext& c) {
        return json {{"friends", FriendFunctions::FriendsList(c)}};
    });
    server.Post("/v1/entity/profile", A::Session, false, EntityProfile);
    server.Post("/v1/entity/profiles", A::Session, false, EntityProfiles);
    server.Post("/v1/entity/objects/get", A::Session, false, GetObjects);
    server.Post("/v1/entity/objects/set", A::Session, true, SetObjects);
    server.Post("/v1/player/user-data/get", A::Session, false, [](RequestContext& c) { return GetUserData(c, false); });
    server.Post("/v1/player/user-data/update", A::Session, true, UpdateUserData);
    server.Post("/v1/player/read-only-data/get", A::Session, false,
                [](RequestContext& c) { return GetUserData(c, true); });
    server.Post("/v1/player/inventory", A::Session, false, Inventory);
    server.Post("/v1/device/link", A::Session, true, LinkDevice);
    server.Post("/v1/device/unlink", A::Session, true, UnlinkDevice);
    server.Post("/v1/title-data", A::Session, false,
                [](RequestContext& c) { return json {{"data", c.State.Content.TitleData()}}; });
    server.Post("/v1/content/url", A::Session, false, ContentUrl);

    ServerState& state = server.State();
    // Registered directly on the HTTP server, so it gets no RequestContext and works from state
    // alone. The lambda holds state by reference and runs long after Register returns, so state
    // must outlive the HTTP server. The pattern takes a single path segment as the key.
    server.Http().Get(R"(/v1/content/([^/]+))", [&state](const httplib::Request& request, httplib::Response& response) {
        std::string key = request.matches[1];
        // The file is read only once the key exists and its ticket passes. An unknown key and a
        // refused ticket both leave bytes empty, so the 404 below does not tell which it was.
        auto bytes = state.Content.HasFile(key) && state.Content.CheckTicket(key, request.get_param_value("expires"),
                                                                            request.get_param_value("sig"),
                                                                            Players::Now(), state.TicketSecret)
                         ? state.Content.ReadFile(key)
                         : std::nullopt;
        if (!bytes) {
            GameServer::ReplyError(response, 404, 1001, "ContentNotFound", "No title file for that ticket");
            return;
        }
        response.set_content(*bytes, "application/octet-stream");
    });
}

}  // namespace velbrook::server
