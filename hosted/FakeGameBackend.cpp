/*
 * Answers backend requests from data held in memory and logs them as text in `calls`. Apart from
 * LoginWithAndroidDeviceID and ForgetAllCredentials, each request passes a success and a failure
 * closure to Respond, which fails it, holds it or lets it succeed on the spot. The success closure
 * does the real work when it runs, so a held request reads and changes the data as it stands at
 * release, not as it stood at the call. Succeed, Fail and ReleaseAll settle held requests inside
 * their own call.
 */
#include "hosted/FakeGameBackend.h"

#include <algorithm>

namespace vb::hosted {

// Gives up the global instance only if it is still this object; a backend installed later stays in
// place. A fake that was never installed does not touch the instance at all.
FakeGameBackend::~FakeGameBackend() {
    if (_installed && &GameBackend::Instance() == this) GameBackend::SetInstance(nullptr);
}

void FakeGameBackend::Install() {
    GameBackend::SetInstance(this);
    _installed = true;
}

// The order of the checks matters. A name listed in `failing` gets its scripted error even when
// logged out or holding, so it never reaches the held queue. Next comes the login check, then the
// hold. Without a hold, the callback runs before the request method returns, so callers must be
// ready for an answer inside their own call.
void FakeGameBackend::Respond(const std::string& name, std::function<void()> success,
                              std::function<void(const BackendError&)> failure) {
    if (auto scripted = failing.find(name); scripted != failing.end()) {
        failure(scripted->second);
        return;
    }
    if (!loggedIn) {
        failure({BackendErrorCode::NotLoggedIn, "Must be logged in to call this method"});
        return;
    }
    if (_hold) {
        // Both endings are kept, so the request can later be settled either way. The login is not
        // checked again at that point.
        _held.push_back({name, std::move(success), std::move(failure)});
        return;
    }
    success();
}

void FakeGameBackend::GetTitleData(std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                                   OnError onFailure) {
    calls.push_back("GetTitleData");
    // Respond calls its failure closure unconditionally, and calling an empty std::function
    // throws, so the caller's handler, which may be empty, is wrapped in a test. The other
    // requests do the same.
    Respond("GetTitleData", [this, onSuccess] { if (onSuccess) onSuccess(titleData); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::GetEntityProfile(const std::string& entityId, const std::string& entityType,
                                       std::function<void(const EntityProfile&)> onSuccess, OnError onFailure) {
    calls.push_back("GetEntityProfile " + entityId);
    Respond("GetEntityProfile",
            [this, entityId, entityType, onSuccess] {
                auto it = profiles.find(entityId);
                // An unknown entity is no error: it gets a profile with its id and type and no
                // object map, and nothing is stored. A known one is answered with a copy of the
                // stored profile, whose own type wins over the one asked for.
                EntityProfile profile = it != profiles.end() ? it->second : EntityProfile{entityId, entityType, {}};
                if (onSuccess) onSuccess(profile);
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::SetObject(const std::string& entityId, const std::string& entityType, const EntityObject& object,
                                std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("SetObject " + object.ObjectName);
    Respond("SetObject",
            [this, entityId, entityType, object, onSuccess] {
                // The lookup creates the profile when the entity is new, so objects can be set on
                // entities that were never prepared.
                EntityProfile& profile = profiles[entityId];
                profile.EntityId = entityId;
                profile.EntityType = entityType;
                // The map is optional and must exist before the write below dereferences it. An
                // object with the same name is replaced.
                if (!profile.Objects) profile.Objects.emplace();
                (*profile.Objects)[object.ObjectName] = object;
                if (onSuccess) onSuccess();
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::ExecuteFunction(const std::string&, const std::string& functionName,
                                      const std::string& parametersJson,
                                      std::function<void(const FunctionResult&)> onSuccess, OnError onFailure) {
    calls.push_back(functionName + " " + parametersJson);
    // The request goes by the function's own name, so scripting a failure or settling a held call
    // takes that name and not "ExecuteFunction".
    Respond(functionName,
            [this, functionName, parametersJson, onSuccess, onFailure] {
                auto it = functions.find(functionName);
                // A function that has no handler, or an empty one, gets the shared
                // unhandledFunction answer. The handler runs here and not at the call, so a held
                // request computes its result on release.
                Answer answer = it != functions.end() && it->second ? it->second(parametersJson) : unhandledFunction;
                // The handler itself can report an error, so a request settled through Succeed may
                // still end in onFailure.
                if (!answer.ok) {
                    if (onFailure) onFailure(answer.error);
                    return;
                }
                if (onSuccess) onSuccess({functionName, answer.result, 0, answer.tooLarge});
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::GetUserInventory(std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                                       OnError onFailure) {
    calls.push_back("GetUserInventory");
    Respond("GetUserInventory", [this, onSuccess] { if (onSuccess) onSuccess(inventory); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::UnlockContainerItem(const std::string& containerItemId,
                                          std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                                          OnError onFailure) {
    calls.push_back("UnlockContainerItem " + containerItemId);
    Respond("UnlockContainerItem",
            [this, containerItemId, onSuccess, onFailure] {
                // The id is tried as an instance id first and as an item id second, so callers may
                // pass either. With an item id, the first matching entry in the inventory is
                // opened.
                auto owned = std::find_if(inventory.begin(), inventory.end(), [&](const ItemInstance& item) {
                    return item.ItemInstanceId == containerItemId;
                });
                if (owned == inventory.end())
                    owned = std::find_if(inventory.begin(), inventory.end(),
                                         [&](const ItemInstance& item) { return item.ItemId == containerItemId; });
                if (owned == inventory.end()) {
                    if (onFailure) onFailure({BackendErrorCode::ItemNotFound, "No container " + containerItemId + " owned"});
                    return;
                }
                // Copied out before the entry may be erased, since erasing invalidates `owned`.
                // The contents are listed by item id, and the id passed in may be an instance id.
                const std::string itemId = owned->ItemId.value_or(containerItemId);
                // A stack loses one use and stays: 3 becomes 2. With 1 use left, or with no use
                // count at all, the whole entry goes.
                if (owned->RemainingUses && *owned->RemainingUses > 1) --*owned->RemainingUses;
                else inventory.erase(owned);
                std::vector<ItemInstance> granted;
                auto contents = containerContents.find(itemId);
                if (contents != containerContents.end()) {
                    // Each item is taken by value, so the listed contents keep their form and the
                    // container can be opened again with fresh instance ids. A container with no
                    // listed contents still succeeds, with an empty list.
                    for (ItemInstance item : contents->second) {
                        item.ItemInstanceId = "instance-" + std::to_string(_nextInstance++);
                        inventory.push_back(item);
                        granted.push_back(item);
                    }
                }
                if (onSuccess) onSuccess(granted);
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::UnlinkAndroidDeviceID(std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("UnlinkAndroidDeviceID");
    Respond("UnlinkAndroidDeviceID", [onSuccess] { if (onSuccess) onSuccess(); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::LoginWithGoogleAccount(const std::string&, std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("LoginWithGoogleAccount");
    Respond("LoginWithGoogleAccount", [onSuccess] { if (onSuccess) onSuccess(); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

namespace {
// Wraps a handler that may be empty, for Respond. The handler is copied into the closure, because
// a held request outlives the reference passed in here.
std::function<void(const BackendError&)> FailWith(const GameBackend::OnError& onFailure) {
    return [onFailure](const BackendError& e) {
        if (onFailure) onFailure(e);
    };
}
}  // namespace

// A session exists exactly while `loggedIn` is set; its player id comes from loginResult.
std::optional<BackendSession> FakeGameBackend::Session() const {
    if (!loggedIn) return std::nullopt;
    return BackendSession{"http://fake.invalid", loginResult.PlayFabId, "fake-session"};
}

void FakeGameBackend::LoginWithDevice(const std::string&, bool createAccount,
                                      std::function<void(const LoginResult&)> onSuccess, OnError onFailure) {
    calls.push_back(std::string("LoginWithDevice ") + (createAccount ? "create" : "existing"));
    const bool was = loggedIn;
    // Respond would otherwise turn the login away as not logged in. The failure closure puts the
    // earlier value back, so a failed second login keeps the session that was there before.
    loggedIn = true;  // logins need no session
    Respond("LoginWithDevice", [this, onSuccess] { if (onSuccess) onSuccess(loginResult); },
            [this, was, onFailure](const BackendError& e) {
                loggedIn = was;
                if (onFailure) onFailure(e);
            });
}

void FakeGameBackend::GetPlayerCombinedInfo(std::function<void(const Json&)> onSuccess, OnError onFailure) {
    calls.push_back("GetPlayerCombinedInfo");
    Respond("GetPlayerCombinedInfo", [this, onSuccess] { if (onSuccess) onSuccess(combinedInfo); }, FailWith(onFailure));
}

void FakeGameBackend::UpdateUserTitleDisplayName(const std::string& name, std::function<void(const std::string&)> onSuccess,
                                                 OnError onFailure) {
    calls.push_back("UpdateUserTitleDisplayName " + name);
    // Echoes the requested name as the accepted one; neither loginResult nor combinedInfo changes.
    Respond("UpdateUserTitleDisplayName", [name, onSuccess] { if (onSuccess) onSuccess(name); }, FailWith(onFailure));
}

void FakeGameBackend::GetAccountInfo(const std::string& playFabId, const std::string& titleDisplayName,
                                     std::function<void(const Json&)> onSuccess, OnError onFailure) {
    // The player id wins when both are given; the display name counts only when the id is empty.
    // The table is searched by whichever was chosen, so an entry meant to be found both ways needs
    // both keys.
    const std::string key = !playFabId.empty() ? playFabId : titleDisplayName;
    calls.push_back("GetAccountInfo " + key);
    Respond("GetAccountInfo",
            [this, key, onSuccess, onFailure] {
                auto it = accountInfo.find(key);
                if (it == accountInfo.end()) {
                    if (onFailure) onFailure({BackendErrorCode::AccountNotFound, "User not found"});
                    return;
                }
                if (onSuccess) onSuccess(it->second);
            },
            FailWith(onFailure));
}

void FakeGameBackend::ReportPlayer(const std::string& reporteeId, const std::string& comment, const std::string& reason,
                                   std::function<void()> onSuccess, OnError onFailure) {
    // The comment and the reason are logged as JSON, which keeps them apart even when they contain
    // spaces or quotes.
    calls.push_back("ReportPlayer " + reporteeId + " " + Json{{"comment", comment}, {"reason", reason}}.dump());
    Respond("ReportPlayer", [onSuccess] { if (onSuccess) onSuccess(); }, FailWith(onFailure));
}

// From here on, requests through Respond fail with NotLoggedIn, unless their name has a scripted
// error, until a login sets the flag again. Requests already held stay in the queue and can still
// be settled.
void FakeGameBackend::ForgetAllCredentials() {
    calls.push_back("ForgetAllCredentials");
    loggedIn = false;
}

void FakeGameBackend::GetFriendsList(std::function<void(const std::vector<FriendEntry>&)> onSuccess, OnError onFailure) {
    calls.push_back("GetFriendsList");
    Respond("GetFriendsList", [this, onSuccess] { if (onSuccess) onSuccess(friends); }, FailWith(onFailure));
}

void FakeGameBackend::GetEntityProfiles(const std::vector<std::string>& entityIds,
                                        std::function<void(const std::vector<EntityProfile>&)> onSuccess,
                                        OnError onFailure) {
    calls.push_back("GetEntityProfiles");
    Respond("GetEntityProfiles",
            [this, entityIds, onSuccess] {
                std::vector<EntityProfile> found;
                // Unknown ids are skipped, unlike in GetEntityProfile, so the answer can be
                // shorter than the request and must not be matched to it by position. Found
                // profiles keep the order asked for, and an id given twice is answered twice.
                for (const auto& id : entityIds)
                    if (auto it = profiles.find(id); it != profiles.end()) found.push_back(it->second);
                if (onSuccess) onSuccess(found);
            },
            FailWith(onFailure));
}

void FakeGameBackend::GetCatalogItems(std::function<void(const std::vector<ItemInstance>&)> onSuccess, OnError onFailure) {
    calls.push_back("GetCatalogItems");
    Respond("GetCatalogItems", [this, onSuccess] { if (onSuccess) onSuccess(catalog); }, FailWith(onFailure));
}

void FakeGameBackend::GetContentDownloadUrl(const std::string& key, std::function<void(const std::string&)> onSuccess,
                                            OnError onFailure) {
    calls.push_back("GetContentDownloadUrl " + key);
    Respond("GetContentDownloadUrl",
            [this, key, onSuccess, onFailure] {
                auto it = contentUrls.find(key);
                // A key without an entry is a failure, so each download a test expects to work
                // needs its address in contentUrls.
                if (it == contentUrls.end()) {
                    if (onFailure) onFailure({BackendErrorCode::AccountNotFound, "No content " + key});
                    return;
                }
                if (onSuccess) onSuccess(it->second);
            },
            FailWith(onFailure));
}

void FakeGameBackend::LinkDeviceId(const std::string&, bool force, std::function<void()> onSuccess, OnError onFailure) {
    // Linking changes no state; the log entry is its only trace. The suffix lets a test count
    // forced links with "LinkDeviceId force", while "LinkDeviceId" counts both sorts.
    calls.push_back(std::string("LinkDeviceId") + (force ? " force" : ""));
    Respond("LinkDeviceId", [onSuccess] { if (onSuccess) onSuccess(); }, FailWith(onFailure));
}

void FakeGameBackend::LoginWithSocialToken(const std::string&, std::function<void(const LoginResult&)> onSuccess,
                                           OnError onFailure) {
    calls.push_back("LoginWithSocialToken");
    const bool was = loggedIn;
    // Raised before Respond and restored on failure, as in LoginWithDevice.
    loggedIn = true;
    Respond("LoginWithSocialToken", [this, onSuccess] { if (onSuccess) onSuccess(loginResult); },
            [this, was, onFailure](const BackendError& e) {
                loggedIn = was;
                if (onFailure) onFailure(e);
            });
}

void FakeGameBackend::LinkSocialAccount(const std::string&, bool force, std::function<void()> onSuccess,
                                        OnError onFailure) {
    calls.push_back(std::string("LinkSocialAccount") + (force ? " force" : ""));
    Respond("LinkSocialAccount", [onSuccess] { if (onSuccess) onSuccess(); }, FailWith(onFailure));
}

void FakeGameBackend::UnlinkSocialAccount(std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("UnlinkSocialAccount");
    Respond("UnlinkSocialAccount", [onSuccess] { if (onSuccess) onSuccess(); }, FailWith(onFailure));
}

void FakeGameBackend::LinkGameServicesAccount(const std::string&, bool force, std::function<void()> onSuccess,
                                              OnError onFailure) {
    calls.push_back(std::string("LinkGameServicesAccount") + (force ? " force" : ""));
    Respond("LinkGameServicesAccount", [onSuccess] { if (onSuccess) onSuccess(); }, FailWith(onFailure));
}

// Puts an item straight into the inventory, with no log entry and no login needed. The number
// comes from the counter that opened containers also use, so the two never hand out the same id.
// An empty class leaves ItemClass unset. The returned id can be passed to UnlockContainerItem.
std::string FakeGameBackend::GrantItem(const std::string& itemId, const std::string& itemClass) {
    ItemInstance item;
    item.ItemId = itemId;
    if (!itemClass.empty()) item.ItemClass = itemClass;
    item.ItemInstanceId = "instance-" + std::to_string(_nextInstance++);
    inventory.push_back(item);
    return *item.ItemInstanceId;
}

// Counts inventory entries, not uses: one stack with three uses left counts as 1.
int FakeGameBackend::CountOwned(const std::string& itemId) const {
    return static_cast<int>(
        std::count_if(inventory.begin(), inventory.end(), [&](const ItemInstance& item) { return item.ItemId == itemId; }));
}

// Settles the oldest held request with exactly this name, without its arguments, and returns false
// when there is none. With two GetTitleData requests held, the first call answers the earlier one
// and leaves the other waiting.
bool FakeGameBackend::Succeed(const std::string& name) {
    for (auto it = _held.begin(); it != _held.end(); ++it) {
        if (it->name != name) continue;
        // Taken out of the queue before it runs, because its callback may send a request that is
        // held in turn, and adding to the queue while `it` is in use could invalidate it.
        Held held = std::move(*it);
        _held.erase(it);
        held.success();
        return true;
    }
    return false;
}

// Works like Succeed, but the success closure is discarded unrun, so the stored data stays as it
// was. A held LoginWithDevice gets its earlier login state back this way.
bool FakeGameBackend::Fail(const std::string& name, const std::string& message, BackendErrorCode code) {
    for (auto it = _held.begin(); it != _held.end(); ++it) {
        if (it->name != name) continue;
        Held held = std::move(*it);
        _held.erase(it);
        held.failure({code, message});
        return true;
    }
    return false;
}

void FakeGameBackend::ReleaseAll() {
    // The queue is looked at afresh each round, so requests that a callback adds to it are
    // released in the same call, after those already waiting.
    while (!_held.empty()) {
        Held held = std::move(_held.front());
        _held.pop_front();
        held.success();
    }
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// "GetEntityProfile" therefore also counts "GetEntityProfiles"; with a trailing space it counts
// only the single form.
int FakeGameBackend::Count(const std::string& prefix) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// Does not go through Respond: the answer comes at once, is never held and ignores `failing`. Only
// loginRefusal can make it fail, and a refusal leaves the present login state alone.
void FakeGameBackend::LoginWithAndroidDeviceID(const std::string& deviceId, bool createAccount,
                                               std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("LoginWithAndroidDeviceID {" + deviceId + (createAccount ? ", create" : "") + "}");
    if (loginRefusal) {
        if (onFailure) onFailure(*loginRefusal);
        return;
    }
    loggedIn = true;
    if (onSuccess) onSuccess();
}

void FakeGameBackend::WritePlayerEvent(const std::string& eventName, const std::string& bodyJson,
                                       std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("WritePlayerEvent {" + eventName + " " + bodyJson + "}");
    Respond("WritePlayerEvent", [onSuccess] { if (onSuccess) onSuccess(); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::UpdatePlayerStatistics(const std::vector<std::pair<std::string, int>>& statistics,
                                             std::function<void()> onSuccess, OnError onFailure) {
    std::string text;
    // Joins the pairs with single spaces: wins 3 and level 7 are logged as "UpdatePlayerStatistics
    // {wins=3 level=7}". The values are kept nowhere else.
    for (auto& [name, value] : statistics) text += (text.empty() ? "" : " ") + name + "=" + std::to_string(value);
    calls.push_back("UpdatePlayerStatistics {" + text + "}");
    Respond("UpdatePlayerStatistics", [onSuccess] { if (onSuccess) onSuccess(); },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::GetGroup(const EntityKey& group, std::function<void(const GroupRecord&)> onSuccess,
                               OnError onFailure) {
    calls.push_back("GetGroup " + group.Id);
    Respond("GetGroup",
            [this, group, onSuccess, onFailure] {
                auto it = groups.find(group.Id);
                // Only entries in `groups` count here; an id found just in sharedGroups is a
                // failure.
                if (it == groups.end()) {
                    if (onFailure) onFailure({BackendErrorCode::AccountNotFound, "No group has that id"});
                    return;
                }
                if (onSuccess) onSuccess(it->second);
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::AddMembers(const EntityKey& group, const std::vector<EntityKey>& members,
                                 std::function<void()> onSuccess, OnError onFailure) {
    std::string text;
    // Two members of group g1 are logged as "AddMembers g1 player:a player:b".
    for (const EntityKey& m : members) text += " " + m.Type + ":" + m.Id;
    calls.push_back("AddMembers " + group.Id + text);
    Respond("AddMembers",
            [this, group, members, onSuccess, onFailure] {
                auto it = groups.find(group.Id);
                // Checked before anything is written, so an unknown group leaves all the tables
                // untouched.
                if (it == groups.end()) {
                    if (onFailure) onFailure({BackendErrorCode::AccountNotFound, "No group has that id"});
                    return;
                }
                // Three records change together so that the queries agree: the member list for
                // GetSharedGroupData, the membership for ListMembership and the count for
                // GetGroup. Code that adds or removes members elsewhere has to keep all three in
                // step.
                for (const EntityKey& m : members) {
                    sharedGroups[group.Id].Members.push_back(m.Id);
                    memberships[m.Id].push_back({group.Id, it->second.GroupName});
                    ++it->second.MemberCount;
                }
                if (onSuccess) onSuccess();
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::ApplyToGroup(const EntityKey& group, std::function<void()> onSuccess, OnError onFailure) {
    calls.push_back("ApplyToGroup " + group.Id);
    Respond("ApplyToGroup",
            [this, group, onSuccess, onFailure] {
                if (!groups.count(group.Id)) {
                    if (onFailure) onFailure({BackendErrorCode::AccountNotFound, "No group has that id"});
                    return;
                }
                // An application is only noted, as group id and the logged-in player's entity id;
                // it adds no member and leaves the count alone.
                applications.emplace_back(group.Id, loginResult.EntityId);
                if (onSuccess) onSuccess();
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::GetSharedGroupData(const std::string& sharedGroupId, bool getMembers,
                                         std::function<void(const SharedGroupData&)> onSuccess, OnError onFailure) {
    calls.push_back("GetSharedGroupData " + sharedGroupId);
    Respond("GetSharedGroupData",
            [this, sharedGroupId, getMembers, onSuccess, onFailure] {
                auto it = sharedGroups.find(sharedGroupId);
                // A group listed only in `groups` exists but has no shared data yet, and is
                // answered with empty data. The request fails only when neither table knows the
                // id.
                if (it == sharedGroups.end() && !groups.count(sharedGroupId)) {
                    if (onFailure) onFailure({BackendErrorCode::AccountNotFound, "No group has that id"});
                    return;
                }
                SharedGroupData data = it != sharedGroups.end() ? it->second : SharedGroupData{};
                // `data` is a copy, so dropping the members here leaves the stored list intact.
                if (!getMembers) data.Members.clear();
                if (onSuccess) onSuccess(data);
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

void FakeGameBackend::ListMembership(const EntityKey& entity,
                                     std::function<void(const std::vector<GroupMembership>&)> onSuccess,
                                     OnError onFailure) {
    calls.push_back("ListMembership " + entity.Type + ":" + entity.Id);
    Respond("ListMembership",
            [this, entity, onSuccess] {
                auto it = memberships.find(entity.Id);
                // An entity without memberships gets a success with an empty list, not an error.
                if (onSuccess) onSuccess(it != memberships.end() ? it->second : std::vector<GroupMembership>{});
            },
            [onFailure](const BackendError& e) { if (onFailure) onFailure(e); });
}

}  // namespace vb::hosted
