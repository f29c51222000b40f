#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FieldIO.h"
#include "hosted/BackendError.h"
#include "hosted/EntityProfile.h"
#include "hosted/ItemInstance.h"

namespace vb::hosted {

// What a login hands back: the account's master id, whether the login made it, the player's entity
// and the combined account information (AccountInfo, PlayerProfile, TitleData, UserData,
// UserReadOnlyData, UserInventory, UserVirtualCurrency; members the backend left out are absent).
struct LoginResult {
    std::string PlayFabId;
    bool NewlyCreated = false;
    std::string EntityId;
    std::string EntityType;
    Json InfoResultPayload = Json::object();
};

// Where the logged-in player talks to and as whom: for clients of the same server (messaging).
struct BackendSession {
    std::string baseUrl;
    std::string masterPlayerId;
    std::string sessionToken;
};

// A friend as the backend lists them: their master id, display name, tags ("pending", "unconfirmed"
// or none for a confirmed friend) and profile record (JSON as the backend sent it).
struct FriendEntry {
    std::string FriendPlayFabId;
    std::string TitleDisplayName;
    std::vector<std::string> Tags;
    Json Profile = Json::object();
};

// An entity of the backend: a player ("title_player_account") or a group ("group").
struct EntityKey {
    std::string Id;
    std::string Type;
};

// A group (a clan) as the backend keeps it: its key and name, and what the server adds to it.
struct GroupRecord {
    EntityKey Group;
    std::string GroupName;
    std::string Description;
    std::string BadgeID;
    std::string ClanType;
    int RequiredLevel = 0;
    std::string Language;
    int MemberCount = 0;
};

// One group an entity belongs to.
struct GroupMembership {
    std::string GroupId;
    std::string GroupName;
};

// A group's shared data: its members' title-player ids in joining order, and its key-value data.
struct SharedGroupData {
    std::vector<std::string> Members;
    std::map<std::string, std::string> Data;
};

// The hosted game backend as the game calls it: login state, title data, entity objects, cloud
// functions, inventory and the account calls. Every request answers through exactly one of its
// callbacks, on the main thread. The program ships with the offline backend (never logged in, every
// request unreachable); with a server address it talks to that server.
class GameBackend {
public:
    using OnError = std::function<void(const BackendError&)>;
    struct FunctionResult {
        std::string FunctionName;
        // The function's return value as JSON text; empty when the backend sent none.
        std::string Result;
        int64_t ExecutionTimeMilliseconds = 0;
        // The result was too large for the backend to hand back (Result is then not to be read).
        bool ResultTooLarge = false;
    };

    virtual ~GameBackend() = default;

    virtual bool IsLoggedIn() const = 0;
    // The logged-in session, for other clients of the same server; nothing when not logged in or
    // when the backend is not a server.
    virtual std::optional<BackendSession> Session() const { return std::nullopt; }
    // The server's address ("https://host:port"); empty for a backend that is no server (offline).
    virtual std::string ServerAddress() const { return {}; }

    // Signs in with this device's id, making an account when `createAccount` and none exists.
    virtual void LoginWithDevice(const std::string& deviceId, bool createAccount,
                                 std::function<void(const LoginResult&)> onSuccess, OnError onFailure) = 0;
    // The logged-in player's combined account information (see LoginResult).
    virtual void GetPlayerCombinedInfo(std::function<void(const Json&)> onSuccess, OnError onFailure) = 0;
    // Sets the player's display name; hands over the name the backend kept.
    virtual void UpdateUserTitleDisplayName(const std::string& name, std::function<void(const std::string&)> onSuccess,
                                            OnError onFailure) = 0;
    // Account information of a player by master id or by display name (exactly one given), or the
    // player's own when both are empty.
    virtual void GetAccountInfo(const std::string& playFabId, const std::string& titleDisplayName,
                                std::function<void(const Json&)> onSuccess, OnError onFailure) = 0;
    // Reports a player with the reason chosen and the reporter's comment.
    virtual void ReportPlayer(const std::string& reporteeId, const std::string& comment, const std::string& reason,
                              std::function<void()> onSuccess, OnError onFailure) = 0;
    // Ends the session and forgets it (a logout).
    virtual void ForgetAllCredentials() = 0;
    virtual void GetFriendsList(std::function<void(const std::vector<FriendEntry>&)> onSuccess, OnError onFailure) = 0;

    // All title data, key to text.
    virtual void GetTitleData(std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                              OnError onFailure) = 0;
    virtual void GetEntityProfile(const std::string& entityId, const std::string& entityType,
                                  std::function<void(const EntityProfile&)> onSuccess, OnError onFailure) = 0;
    // Several title-player profiles at once; ids the backend does not know are left out.
    virtual void GetEntityProfiles(const std::vector<std::string>& entityIds,
                                   std::function<void(const std::vector<EntityProfile>&)> onSuccess,
                                   OnError onFailure) = 0;
    virtual void SetObject(const std::string& entityId, const std::string& entityType, const EntityObject& object,
                           std::function<void()> onSuccess, OnError onFailure) = 0;
    virtual void ExecuteFunction(const std::string& entityId, const std::string& functionName,
                                 const std::string& parametersJson,
                                 std::function<void(const FunctionResult&)> onSuccess, OnError onFailure) = 0;
    virtual void GetUserInventory(std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                                  OnError onFailure) = 0;
    virtual void UnlockContainerItem(const std::string& containerItemId,
                                     std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                                     OnError onFailure) = 0;
    // The catalogue's items (default catalogue version), as records of the item ids and classes.
    virtual void GetCatalogItems(std::function<void(const std::vector<ItemInstance>&)> onSuccess, OnError onFailure) = 0;
    // The address a title file (by content key) is downloaded from for a short while.
    virtual void GetContentDownloadUrl(const std::string& key, std::function<void(const std::string&)> onSuccess,
                                       OnError onFailure) = 0;

    // Links another device id to the logged-in account (`force` takes it from another account).
    virtual void LinkDeviceId(const std::string& deviceId, bool force, std::function<void()> onSuccess,
                              OnError onFailure) = 0;
    // Unlinks this device's id from the logged-in account.
    virtual void UnlinkAndroidDeviceID(std::function<void()> onSuccess, OnError onFailure) = 0;
    // The social network's sign-in: log in with its access token, link it to the account (`force`
    // takes it from another account), unlink it.
    virtual void LoginWithSocialToken(const std::string& accessToken, std::function<void(const LoginResult&)> onSuccess,
                                      OnError onFailure) = 0;
    virtual void LinkSocialAccount(const std::string& accessToken, bool force, std::function<void()> onSuccess,
                                   OnError onFailure) = 0;
    virtual void UnlinkSocialAccount(std::function<void()> onSuccess, OnError onFailure) = 0;
    // Signs in (or links) with a game-services account by its server authorisation code.
    virtual void LoginWithGoogleAccount(const std::string& serverAuthCode, std::function<void()> onSuccess,
                                        OnError onFailure) = 0;
    virtual void LinkGameServicesAccount(const std::string& serverAuthCode, bool force, std::function<void()> onSuccess,
                                         OnError onFailure) = 0;

    // Groups. The group's record; adds entities to a group (players add only themselves); applies
    // to join a group; a group's shared data (with its member list when `getMembers`); the groups an
    // entity belongs to.
    virtual void GetGroup(const EntityKey& group, std::function<void(const GroupRecord&)> onSuccess,
                          OnError onFailure) = 0;
    virtual void AddMembers(const EntityKey& group, const std::vector<EntityKey>& members,
                            std::function<void()> onSuccess, OnError onFailure) = 0;
    virtual void ApplyToGroup(const EntityKey& group, std::function<void()> onSuccess, OnError onFailure) = 0;
    virtual void GetSharedGroupData(const std::string& sharedGroupId, bool getMembers,
                                    std::function<void(const SharedGroupData&)> onSuccess, OnError onFailure) = 0;
    virtual void ListMembership(const EntityKey& entity,
                                std::function<void(const std::vector<GroupMembership>&)> onSuccess,
                                OnError onFailure) = 0;

    // The backend the game talks to: the offline one unless another was set.
    static GameBackend& Instance();
    // Nothing: back to the offline backend.
    static void SetInstance(GameBackend* backend);

    // Logs in with this device's id, making an account for it when `createAccount`. A backend that
    // cannot be reached refuses these three.
    virtual void LoginWithAndroidDeviceID(const std::string& deviceId, bool createAccount,
                                          std::function<void()> onSuccess, OnError onFailure) {
        (void)deviceId, (void)createAccount, (void)onSuccess;
        if (onFailure) onFailure({BackendErrorCode::ServiceUnavailable, "The game backend cannot be reached"});
    }
    // Writes one event of the logged-in player; `bodyJson` is a JSON object.
    virtual void WritePlayerEvent(const std::string& eventName, const std::string& bodyJson,
                                  std::function<void()> onSuccess, OnError onFailure) {
        (void)eventName, (void)bodyJson, (void)onSuccess;
        if (onFailure) onFailure({BackendErrorCode::ServiceUnavailable, "The game backend cannot be reached"});
    }
    // Sets the logged-in player's statistics, name to value, in order.
    virtual void UpdatePlayerStatistics(const std::vector<std::pair<std::string, int>>& statistics,
                                        std::function<void()> onSuccess, OnError onFailure) {
        (void)statistics, (void)onSuccess;
        if (onFailure) onFailure({BackendErrorCode::ServiceUnavailable, "The game backend cannot be reached"});
    }
};

}  // namespace vb::hosted
