/*
 * Speaks to a game server over HTTP, turning each backend call into a JSON POST and each reply
 * into the game's records. Calls go through Post, which checks for a session, sends the request
 * and sorts network, server and format failures from usable replies. The login calls pass through
 * Login, which alone stores a session token; EndSession drops it, on request or when the server
 * answers 401. Replies hold the backend weakly, so one arriving after its destruction is ignored.
 */
#include "hosted/HttpGameBackend.h"

#include <algorithm>
#include <cctype>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/web/WebClient.h"

namespace vb::hosted {

namespace {
constexpr const char* cMustBeLoggedIn = "Must be logged in to call this method";

// The parameter is an unsigned char because tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A missing key and a value that is not a string both read as empty, so callers test for empty
// where a field is required.
std::string Text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Shares its code with an unreachable server, so a reply that cannot be used differs from a lost
// connection only in its text.
BackendError Unreadable(const std::string& why) { return {BackendErrorCode::ConnectionError, why}; }

EntityProfile ProfileFrom(const Json& p) {
    EntityProfile profile;
    if (auto e = p.find("Entity"); e != p.end() && e->is_object()) {
        profile.EntityId = Text(*e, "Id");
        profile.EntityType = Text(*e, "Type");
    }
    if (auto l = p.find("Lineage"); l != p.end() && l->is_object()) profile.MasterPlayerAccountId = Text(*l, "MasterPlayerAccountId");
    if (auto o = p.find("Objects"); o != p.end() && o->is_object()) {
        // Set even when the server's object is empty, so that "no objects" stays distinct from
        // "the reply did not mention objects", which leaves the field unset.
        profile.Objects.emplace();
        for (auto it = o->begin(); it != o->end(); ++it)
            if (it->is_object()) (*profile.Objects)[it.key()] = {it.key(), Text(*it, "EscapedDataObject")};
    }
    return profile;
}

// Gives 0 for a missing key and for anything but a whole number: 3.5 or "3" also reads as 0.
int Int(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Requests spell these keys in lower case, whereas the records read from replies use "Id" and
// "Type".
Json KeyJson(const EntityKey& key) { return {{"id", key.Id}, {"type", key.Type}}; }

// A group record as the server sends it; false when it names no group.
bool GroupFrom(const Json& j, GroupRecord& group) {
    auto key = j.find("Group");
    if (key == j.end() || !key->is_object() || Text(*key, "Id").empty()) return false;
    // Only the id is required. From here on a missing field just becomes empty or 0, and the
    // record still counts.
    group.Group = {Text(*key, "Id"), Text(*key, "Type")};
    group.GroupName = Text(j, "GroupName");
    group.Description = Text(j, "Description");
    group.BadgeID = Text(j, "BadgeID");
    group.ClanType = Text(j, "ClanType");
    group.RequiredLevel = Int(j, "RequiredLevel");
    group.Language = Text(j, "Language");
    group.MemberCount = Int(j, "MemberCount");
    return true;
}

// Entries that do not read as an item are left out, so the result can be shorter than the server's
// list; anything but a list gives no items.
std::vector<ItemInstance> ItemsFrom(const Json& list) {
    std::vector<ItemInstance> items;
    if (!list.is_array()) return items;
    for (const Json& j : list) {
        ItemInstance item;
        if (RecordFromJson(j, item)) items.push_back(std::move(item));
    }
    return items;
}
}  // namespace

HttpGameBackend::HttpGameBackend(std::string baseUrl)
    : _baseUrl(std::move(baseUrl)), _self(std::make_shared<HttpGameBackend*>(this)) {
    while (!_baseUrl.empty() && _baseUrl.back() == '/') _baseUrl.pop_back();
}

HttpGameBackend::~HttpGameBackend() {
    *_self = nullptr;
    // The default header lives in WebClient, not here, so without this the token would go on being
    // attached after the backend is gone.
    if (!_token.empty()) WebClient::RemoveDefaultHeader(_baseUrl, "Authorization");
    // Unseats the backend only if it is the installed one; destroying a second instance leaves the
    // current one alone.
    if (&GameBackend::Instance() == this) GameBackend::SetInstance(nullptr);
}

// Checks the address step by step and stops at the first objection, which goes to `why` when the
// caller passed one. Accepted are https to a host and plain http to this machine, each with an
// optional port and trailing slashes.
bool HttpGameBackend::AcceptableAddress(const std::string& url, std::string* why) {
    auto refuse = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    const std::string lower = Lower(url);
    const bool https = lower.rfind("https://", 0) == 0;
    const bool http = lower.rfind("http://", 0) == 0;
    if (!https && !http) return refuse("the address must start with https:// (or http:// to this machine)");
    std::string rest = lower.substr(https ? 8 : 7);
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.empty()) return refuse("the address names no host");
    // Leaves nothing but host and port for the check below. With an '@' allowed,
    // "localhost:80@other" would be cut at its colon and pass as localhost, although the host is
    // "other".
    if (rest.find_first_of("/?#@ \t\r\n") != std::string::npos)
        return refuse("the address may name only a host and a port");
    if (http) {
        std::string host = rest;
        if (host.front() == '[') {
            // An IPv6 address contains colons itself, so its port is cut after the bracket:
            // "[::1]:8080" gives "[::1]". Without a closing bracket the position wraps to 0, the
            // host becomes empty and is refused.
            host = host.substr(0, host.find(']') + 1);
        } else if (auto colon = host.find(':'); colon != std::string::npos) {
            host = host.substr(0, colon);
        }
        if (host != "127.0.0.1" && host != "localhost" && host != "[::1]")
            return refuse("plain http is only for a server on this machine (127.0.0.1, localhost or [::1])");
    }
    if (WebClient::Origin(url).empty()) return refuse("the address does not read as http or https");
    return true;
}

// The token alone decides whether there is a session; the account ids can outlive it.
std::optional<BackendSession> HttpGameBackend::Session() const {
    if (_token.empty()) return std::nullopt;
    return BackendSession{_baseUrl, _masterId, _token};
}

// Keeps the account ids, which only ForgetAllCredentials clears. Calling it again without a
// session does nothing.
void HttpGameBackend::EndSession() {
    if (!_token.empty()) WebClient::RemoveDefaultHeader(_baseUrl, "Authorization");
    _token.clear();
}

// Sends one request and calls at most one of the two callbacks, either of which may be empty.
// Without a needed session nothing is sent, and onFailure runs before this method returns, so
// callers must be ready for an answer inside the call.
void HttpGameBackend::Post(const std::string& path, const Json& body, bool session, OnJson onOk, OnError onFailure) {
    if (session && !IsLoggedIn()) {
        if (onFailure) onFailure({BackendErrorCode::NotLoggedIn, cMustBeLoggedIn});
        return;
    }
    WebRequest request;
    request.method = "POST";
    request.url = _baseUrl + path;
    request.headers = {{"Content-Type", "application/json"}};
    // Each request names its own session, so that several players' clients can share one server.
    if (session) request.headers.push_back({"Authorization", "Bearer " + _token});
    request.body = body.dump();
    // Captured in place of `this`, which may be destroyed while the request is under way; neither
    // callback runs in that case.
    std::weak_ptr<HttpGameBackend*> self = _self;
    WebClient::Send(request, [self, session, onOk, onFailure](const WebResult& result) {
        auto alive = self.lock();
        if (!alive || !*alive) return;  // the backend is gone (the game is ending)
        HttpGameBackend& backend = **alive;
        auto fail = [&onFailure](BackendError error) {
            if (onFailure) onFailure(error);
        };
        if (result.error == WebErrorKind::Network) return fail(Unreadable("The server could not be reached: " + result.message));
        Json j;
        std::string why;
        // Parsed before the status is looked at, because an error reply carries its reason as JSON
        // too. A valid list or bare value counts as unreadable, since the handlers look up keys.
        const bool parsed = JsonFile::Parse(result.body, j, why) && j.is_object();
        if (result.error == WebErrorKind::Http) {
            // Only a request that used the session can end it; a 401 to a login is reported below
            // like other server errors. The session is dropped before the callback, which
            // therefore already finds the player logged out.
            if (result.status == 401 && session) {
                backend.EndSession();
                return fail({BackendErrorCode::NotAuthenticated, "The session has ended; logged out"});
            }
            // The number is cast without a range check, so error handling must expect codes that
            // the enum does not name.
            if (parsed && j.contains("errorCode") && j["errorCode"].is_number_integer())
                return fail({static_cast<BackendErrorCode>(j["errorCode"].get<int>()), Text(j, "errorMessage")});
            return fail(Unreadable("The server answered " + result.message + " without a readable reason"));
        }
        if (!parsed) return fail(Unreadable("The server's reply is not a JSON object"));
        // Handlers get nothing but a parsed object here, so they can search it without checking
        // its type first.
        if (onOk) onOk(j);
    });
}

// Shared by the login calls: posts without needing a session, checks the reply and only then
// replaces the stored session. A login that fails leaves the token and account ids as they were.
void HttpGameBackend::Login(const std::string& path, const Json& body, std::function<void(const LoginResult&)> onSuccess,
                            OnError onFailure) {
    // The handler needs its own weak pointer because Post does not pass the backend on to it.
    std::weak_ptr<HttpGameBackend*> self = _self;
    Post(path, body, false,
         [self, onSuccess, onFailure](const Json& j) {
             auto alive = self.lock();
             if (!alive || !*alive) return;
             LoginResult login;
             login.PlayFabId = Text(j, "playFabId");
             const std::string token = Text(j, "sessionToken");
             if (auto e = j.find("entity"); e != j.end() && e->is_object()) {
                 login.EntityId = Text(*e, "id");
                 login.EntityType = Text(*e, "type");
             }
             // The creation flag and the account payload are optional; without them the result
             // keeps its defaults.
             if (auto n = j.find("newlyCreated"); n != j.end() && n->is_boolean()) login.NewlyCreated = n->get<bool>();
             if (auto p = j.find("infoResultPayload"); p != j.end() && p->is_object()) login.InfoResultPayload = *p;
             // Account, entity and token are all needed before anything is stored. A line break in
             // the token is refused because it would end the Authorization header early and start
             // another one.
             if (login.PlayFabId.empty() || login.EntityId.empty() || token.empty() ||
                 token.find_first_of("\r\n") != std::string::npos) {
                 if (onFailure) onFailure(Unreadable("The login reply lacks the account or its session"));
                 return;
             }
             HttpGameBackend& backend = **alive;
             // Everything is stored before onSuccess runs, so the callback can make calls that
             // need a session straight away.
             backend._token = token;
             backend._masterId = login.PlayFabId;
             backend._titleId = login.EntityId;
             // Covers requests to this address that go through WebClient without Post; EndSession
             // and the destructor take it back.
             WebClient::SetDefaultHeader(backend._baseUrl, "Authorization", "Bearer " + token);
             if (onSuccess) onSuccess(login);
         },
         onFailure);
}

void HttpGameBackend::LoginWithDevice(const std::string& deviceId, bool createAccount,
                                      std::function<void(const LoginResult&)> onSuccess, OnError onFailure) {
    // Remembered before the server answers, and so also when the login fails.
    // UnlinkAndroidDeviceID sends it later.
    _deviceId = deviceId;
    Login("/v1/login", {{"deviceId", deviceId}, {"createAccount", createAccount}}, std::move(onSuccess),
          std::move(onFailure));
}

void HttpGameBackend::GetPlayerCombinedInfo(std::function<void(const Json&)> onSuccess, OnError onFailure) {
    Post("/v1/player/combined-info", Json::object(), true,
         [onSuccess, onFailure](const Json& j) {
             // Only the inner payload is passed on; a reply without it never reaches onSuccess.
             auto p = j.find("infoResultPayload");
             if (p == j.end() || !p->is_object()) {
                 if (onFailure) onFailure(Unreadable("The reply carries no account information"));
                 return;
             }
             if (onSuccess) onSuccess(*p);
         },
         std::move(onFailure));
}

void HttpGameBackend::UpdateUserTitleDisplayName(const std::string& name, std::function<void(const std::string&)> onSuccess,
                                                 OnError onFailure) {
    Post("/v1/player/display-name", {{"displayName", name}}, true,
         [onSuccess](const Json& j) {
             // Passes on the name from the reply, not the one asked for, so the caller shows what
             // the server reports. It is empty if the reply has none.
             if (onSuccess) onSuccess(Text(j, "displayName"));
         },
         std::move(onFailure));
}

void HttpGameBackend::GetAccountInfo(const std::string& playFabId, const std::string& titleDisplayName,
                                     std::function<void(const Json&)> onSuccess, OnError onFailure) {
    Json body = Json::object();
    // The id wins when both are given. With neither, the body stays an empty object and the server
    // decides what that means.
    if (!playFabId.empty()) body["playFabId"] = playFabId;
    else if (!titleDisplayName.empty()) body["titleDisplayName"] = titleDisplayName;
    Post("/v1/account/info", body, true,
         [onSuccess, onFailure](const Json& j) {
             auto a = j.find("accountInfo");
             if (a == j.end() || !a->is_object()) {
                 if (onFailure) onFailure(Unreadable("The reply carries no account information"));
                 return;
             }
             if (onSuccess) onSuccess(*a);
         },
         std::move(onFailure));
}

void HttpGameBackend::ReportPlayer(const std::string& reporteeId, const std::string& comment, const std::string& reason,
                                   std::function<void()> onSuccess, OnError onFailure) {
    // The reply's content is ignored: any readable JSON object counts as success.
    Post("/v1/player/report", {{"reporteeId", reporteeId}, {"comment", comment}, {"reason", reason}}, true,
         [onSuccess](const Json&) {
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void HttpGameBackend::ForgetAllCredentials() {
    // Must come before EndSession, since Post refuses to send once the token is gone. Both
    // callbacks are empty: the local logout goes ahead without waiting for the server's answer.
    if (IsLoggedIn()) Post("/v1/logout", Json::object(), true, nullptr, nullptr);  // the request carries the header already
    // The device id is kept, unlike the token and the two account ids cleared here.
    EndSession();
    _masterId.clear();
    _titleId.clear();
}

void HttpGameBackend::GetFriendsList(std::function<void(const std::vector<FriendEntry>&)> onSuccess, OnError onFailure) {
    Post("/v1/friends/list", Json::object(), true,
         [onSuccess](const Json& j) {
             std::vector<FriendEntry> friends;
             // A missing list is not an error here: the caller gets an empty one, just like a
             // player without friends.
             if (auto list = j.find("friends"); list != j.end() && list->is_array())
                 for (const Json& f : *list) {
                     if (!f.is_object()) continue;
                     // Filled by position, so the values must follow the field order of
                     // FriendEntry. The profile starts as an empty object and not as null, so it
                     // can be searched when the server sent none.
                     FriendEntry entry{Text(f, "FriendPlayFabId"), Text(f, "TitleDisplayName"), {}, Json::object()};
                     if (auto tags = f.find("Tags"); tags != f.end() && tags->is_array())
                         for (const Json& t : *tags)
                             if (t.is_string()) entry.Tags.push_back(t.get<std::string>());
                     if (auto p = f.find("Profile"); p != f.end() && p->is_object()) entry.Profile = *p;
                     friends.push_back(std::move(entry));
                 }
             if (onSuccess) onSuccess(friends);
         },
         std::move(onFailure));
}

void HttpGameBackend::GetTitleData(std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                                   OnError onFailure) {
    Post("/v1/title-data", Json::object(), true,
         [onSuccess, onFailure](const Json& j) {
             auto data = j.find("data");
             // Unlike the friends list, missing data does not pass as empty: onSuccess is not
             // called, so an empty map there means that the server really sent no usable entries.
             if (data == j.end() || !data->is_object()) {
                 if (onFailure) onFailure(Unreadable("The reply carries no title data"));
                 return;
             }
             std::map<std::string, std::string> entries;
             for (auto it = data->begin(); it != data->end(); ++it)
                 if (it->is_string()) entries[it.key()] = it->get<std::string>();
             if (onSuccess) onSuccess(entries);
         },
         std::move(onFailure));
}

void HttpGameBackend::GetEntityProfile(const std::string& entityId, const std::string& entityType,
                                       std::function<void(const EntityProfile&)> onSuccess, OnError onFailure) {
    // The nested braces build {"entity": {"id": ..., "type": ...}}.
    Post("/v1/entity/profile", {{"entity", {{"id", entityId}, {"type", entityType}}}}, true,
         [onSuccess, onFailure](const Json& j) {
             auto p = j.find("profile");
             if (p == j.end() || !p->is_object()) {
                 if (onFailure) onFailure(Unreadable("The reply carries no profile"));
                 return;
             }
             if (onSuccess) onSuccess(ProfileFrom(*p));
         },
         std::move(onFailure));
}

void HttpGameBackend::GetEntityProfiles(const std::vector<std::string>& entityIds,
                                        std::function<void(const std::vector<EntityProfile>&)> onSuccess,
                                        OnError onFailure) {
    // Created as a list so that no ids are sent as [] and not as null.
    Json entities = Json::array();
    // The type is fixed, so this call looks up title player accounts only; GetEntityProfile takes
    // any type.
    for (const auto& id : entityIds) entities.push_back({{"id", id}, {"type", "title_player_account"}});
    Post("/v1/entity/profiles", {{"entities", entities}}, true,
         [onSuccess](const Json& j) {
             std::vector<EntityProfile> profiles;
             // Unreadable entries are skipped, so a profile's position need not match that of its
             // id in the request; match them by EntityId.
             if (auto list = j.find("profiles"); list != j.end() && list->is_array())
                 for (const Json& p : *list)
                     if (p.is_object()) profiles.push_back(ProfileFrom(p));
             if (onSuccess) onSuccess(profiles);
         },
         std::move(onFailure));
}

void HttpGameBackend::SetObject(const std::string&, const std::string&, const EntityObject& object,
                                std::function<void()> onSuccess, OnError onFailure) {
    // The server knows the caller from the session: objects are always the player's own.
    Post("/v1/entity/objects/set",
         {{"objects", {{{"objectName", object.ObjectName}, {"escapedDataObject", object.EscapedDataObject}}}}}, true,
         [onSuccess](const Json&) {
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void HttpGameBackend::ExecuteFunction(const std::string&, const std::string& functionName,
                                      const std::string& parametersJson,
                                      std::function<void(const FunctionResult&)> onSuccess, OnError onFailure) {
    Json parameters;
    std::string why;
    // Bad parameters are caught before anything is sent and before the session check, so they give
    // InvalidParams even when logged out.
    if (!JsonFile::Parse(parametersJson, parameters, why) || !parameters.is_object()) {
        if (onFailure) onFailure({BackendErrorCode::InvalidParams, "The function's parameters are not a JSON object"});
        return;
    }
    // The name becomes part of the path, where an unescaped '/' or '?' would lead to another
    // address.
    Post("/v1/function/" + WebClient::Escape(functionName), parameters, true,
         [functionName, onSuccess](const Json& j) {
             // The whole reply goes back as text for the caller to parse. The last two values are
             // fixed here and not read from the server.
             if (onSuccess) onSuccess({functionName, j.dump(), 0, false});
         },
         std::move(onFailure));
}

void HttpGameBackend::GetUserInventory(std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                                       OnError onFailure) {
    Post("/v1/player/inventory", Json::object(), true,
         [onSuccess](const Json& j) {
             // The default covers a missing key, and ItemsFrom covers a value that is not a list;
             // both give an empty inventory.
             if (onSuccess) onSuccess(ItemsFrom(j.value("inventory", Json::array())));
         },
         std::move(onFailure));
}

void HttpGameBackend::UnlockContainerItem(const std::string& containerItemId,
                                          std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                                          OnError onFailure) {
    Post("/v1/inventory/unlock-container", {{"containerItemId", containerItemId}}, true,
         [onSuccess](const Json& j) {
             // Passes on only the items listed as granted, not the whole inventory, so the caller
             // has to merge them itself.
             if (onSuccess) onSuccess(ItemsFrom(j.value("grantedItems", Json::array())));
         },
         std::move(onFailure));
}

// Sends no request and answers inside the call with an empty list. It still refuses without a
// session, so callers meet the same rule as elsewhere.
void HttpGameBackend::GetCatalogItems(std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                                      OnError onFailure) {
    if (!IsLoggedIn()) {
        if (onFailure) onFailure({BackendErrorCode::NotLoggedIn, cMustBeLoggedIn});
        return;
    }
    if (onSuccess) onSuccess({});
}

void HttpGameBackend::GetContentDownloadUrl(const std::string& key, std::function<void(const std::string&)> onSuccess,
                                            OnError onFailure) {
    Post("/v1/content/url", {{"key", key}}, true,
         [onSuccess, onFailure](const Json& j) {
             const std::string url = Text(j, "url");
             // An empty address is treated like a missing one, so onSuccess never gets one that
             // cannot be loaded.
             if (url.empty()) {
                 if (onFailure) onFailure(Unreadable("The reply carries no address"));
                 return;
             }
             if (onSuccess) onSuccess(url);
         },
         std::move(onFailure));
}

// Links the given device on the server but leaves the remembered device id alone.
void HttpGameBackend::LinkDeviceId(const std::string& deviceId, bool force, std::function<void()> onSuccess,
                                   OnError onFailure) {
    Post("/v1/device/link", {{"deviceId", deviceId}, {"forceLink", force}}, true,
         [onSuccess](const Json&) {
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void HttpGameBackend::UnlinkAndroidDeviceID(std::function<void()> onSuccess, OnError onFailure) {
    // Names the device of the last LoginWithDevice call, which need not be the last one passed to
    // LinkDeviceId.
    Post("/v1/device/unlink", {{"deviceId", _deviceId}}, true,
         [onSuccess](const Json&) {
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void HttpGameBackend::LoginWithSocialToken(const std::string& accessToken,
                                           std::function<void(const LoginResult&)> onSuccess, OnError onFailure) {
    // Goes through Login, so success replaces the stored session and account ids just as a device
    // login does.
    Login("/v1/login/social", {{"accessToken", accessToken}}, std::move(onSuccess), std::move(onFailure));
}

void HttpGameBackend::LinkSocialAccount(const std::string& accessToken, bool force, std::function<void()> onSuccess,
                                        OnError onFailure) {
    // Linking needs a session and keeps it: the same token and account ids stay in use afterwards.
    Post("/v1/link/social", {{"accessToken", accessToken}, {"forceLink", force}}, true,
         [onSuccess](const Json&) {
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void HttpGameBackend::UnlinkSocialAccount(std::function<void()> onSuccess, OnError onFailure) {
    // The body names no account; the server knows the player from the session header.
    Post("/v1/unlink/social", Json::object(), true,
         [onSuccess](const Json&) {
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void HttpGameBackend::LoginWithGoogleAccount(const std::string& serverAuthCode, std::function<void()> onSuccess,
                                             OnError onFailure) {
    // The callback takes no result, so the account details are dropped here; Login has already
    // stored the session by then.
    Login("/v1/login/server-code", {{"serverAuthCode", serverAuthCode}},
          [onSuccess](const LoginResult&) {
              if (onSuccess) onSuccess();
          },
          std::move(onFailure));
}

void HttpGameBackend::LinkGameServicesAccount(const std::string& serverAuthCode, bool force,
                                              std::function<void()> onSuccess, OnError onFailure) {
    Post("/v1/link/server-code", {{"serverAuthCode", serverAuthCode}, {"forceLink", force}}, true,
         [onSuccess](const Json&) {
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void HttpGameBackend::GetGroup(const EntityKey& group, std::function<void(const GroupRecord&)> onSuccess,
                               OnError onFailure) {
    Post("/v1/group/get", {{"group", KeyJson(group)}}, true,
         [onSuccess, onFailure](const Json& j) {
             GroupRecord record;
             // The record is read from the top level of the reply, where "Group" holds the key.
             // Without an id there onSuccess is not called.
             if (!GroupFrom(j, record)) {
                 if (onFailure) onFailure(Unreadable("The reply names no group"));
                 return;
             }
             if (onSuccess) onSuccess(record);
         },
         std::move(onFailure));
}

void HttpGameBackend::AddMembers(const EntityKey& group, const std::vector<EntityKey>& members,
                                 std::function<void()> onSuccess, OnError onFailure) {
    // As with the profile ids, an empty member list is sent as [] and not as null.
    Json list = Json::array();
    for (const EntityKey& m : members) list.push_back(KeyJson(m));
    Post("/v1/group/add-members", {{"group", KeyJson(group)}, {"members", list}}, true,
         [onSuccess](const Json&) {
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void HttpGameBackend::ApplyToGroup(const EntityKey& group, std::function<void()> onSuccess, OnError onFailure) {
    Post("/v1/group/apply", {{"group", KeyJson(group)}}, true,
         [onSuccess](const Json&) {
             // The reply is not examined, so success does not tell whether the player is now a
             // member.
             if (onSuccess) onSuccess();
         },
         std::move(onFailure));
}

void HttpGameBackend::GetSharedGroupData(const std::string& sharedGroupId, bool getMembers,
                                         std::function<void(const SharedGroupData&)> onSuccess, OnError onFailure) {
    Post("/v1/group/members", {{"sharedGroupId", sharedGroupId}}, true,
         [onSuccess, getMembers](const Json& j) {
             SharedGroupData data;
             // The flag is not sent to the server; it only decides whether the members in the
             // reply are copied. When false, Members stays empty whatever the group holds.
             if (auto members = j.find("Members"); getMembers && members != j.end() && members->is_array())
                 for (const Json& m : *members)
                     if (m.is_string()) data.Members.push_back(m.get<std::string>());
             // The entries are copied whatever the flag says, but only those with string values.
             if (auto entries = j.find("Data"); entries != j.end() && entries->is_object())
                 for (auto it = entries->begin(); it != entries->end(); ++it)
                     if (it->is_string()) data.Data[it.key()] = it->get<std::string>();
             if (onSuccess) onSuccess(data);
         },
         std::move(onFailure));
}

void HttpGameBackend::ListMembership(const EntityKey& entity,
                                     std::function<void(const std::vector<GroupMembership>&)> onSuccess,
                                     OnError onFailure) {
    Post("/v1/group/memberships", {{"entity", KeyJson(entity)}}, true,
         [onSuccess, onFailure](const Json& j) {
             auto list = j.find("Groups");
             // A missing list is kept apart from an empty one, so that an unreadable reply is not
             // taken for a player without groups.
             if (list == j.end() || !list->is_array()) {
                 if (onFailure) onFailure(Unreadable("The reply carries no group list"));
                 return;
             }
             std::vector<GroupMembership> groups;
             for (const Json& g : *list) {
                 GroupRecord record;
                 // Entries without a group id are skipped, and of the others only the id and name
                 // are kept.
                 if (g.is_object() && GroupFrom(g, record)) groups.push_back({record.Group.Id, record.GroupName});
             }
             if (onSuccess) onSuccess(groups);
         },
         std::move(onFailure));
}

}  // namespace vb::hosted
