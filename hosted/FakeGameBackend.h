#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hosted/GameBackend.h"

namespace vb::hosted {

// A logged-in backend that lives in memory, for tests, bots and tools: title data, entity profiles,
// an inventory whose containers unlock into the contents set for them, and cloud functions answered
// by handlers set per name. Every call is recorded. Answers come at once, or, while answers are held,
// wait until the caller releases them one by one (success) or fails them. Logged out, every request
// fails with NotLoggedIn, as the hosted service refuses requests without a session.
class FakeGameBackend : public GameBackend {
public:
    // The answer of a cloud function: its JSON result, or an error.
    struct Answer {
        bool ok = true;
        std::string result = "{}";
        BackendError error;
        bool tooLarge = false;

        static Answer Ok(std::string json) { return {true, std::move(json), {}}; }
        static Answer Error(BackendErrorCode code, std::string message) {
            return {false, {}, {code, std::move(message)}};
        }
        // A reply without a result, and one whose result was too large to hand back (with the
        // text given, which the reader must not trust).
        static Answer NoResult() { return {true, {}, {}}; }
        static Answer TooLarge(std::string json = "{}") { return {true, std::move(json), {}, true}; }
    };
    using FunctionHandler = std::function<Answer(const std::string& parametersJson)>;

    FakeGameBackend() = default;
    ~FakeGameBackend() override;
    FakeGameBackend(const FakeGameBackend&) = delete;
    FakeGameBackend& operator=(const FakeGameBackend&) = delete;

    // Makes this the backend the game talks to until it is destroyed or another is set.
    void Install();

    bool IsLoggedIn() const override { return loggedIn; }
    std::optional<BackendSession> Session() const override;
    std::string ServerAddress() const override { return serverAddress; }
    // Logs in (whatever `loggedIn` was) and answers `loginResult`, unless `failing` names the call.
    void LoginWithDevice(const std::string& deviceId, bool createAccount,
                         std::function<void(const LoginResult&)> onSuccess, OnError onFailure) override;
    void GetPlayerCombinedInfo(std::function<void(const Json&)> onSuccess, OnError onFailure) override;
    void UpdateUserTitleDisplayName(const std::string& name, std::function<void(const std::string&)> onSuccess,
                                    OnError onFailure) override;
    // Answers accountInfo[playFabId or titleDisplayName] (an empty key for the player's own), else
    // AccountNotFound.
    void GetAccountInfo(const std::string& playFabId, const std::string& titleDisplayName,
                        std::function<void(const Json&)> onSuccess, OnError onFailure) override;
    void ReportPlayer(const std::string& reporteeId, const std::string& comment, const std::string& reason,
                      std::function<void()> onSuccess,
                      OnError onFailure) override;
    void ForgetAllCredentials() override;
    void GetFriendsList(std::function<void(const std::vector<FriendEntry>&)> onSuccess, OnError onFailure) override;
    void GetEntityProfiles(const std::vector<std::string>& entityIds,
                           std::function<void(const std::vector<EntityProfile>&)> onSuccess,
                           OnError onFailure) override;
    void GetCatalogItems(std::function<void(const std::vector<ItemInstance>&)> onSuccess, OnError onFailure) override;
    // Answers contentUrls[key], else AccountNotFound.
    void GetContentDownloadUrl(const std::string& key, std::function<void(const std::string&)> onSuccess,
                               OnError onFailure) override;
    void LinkDeviceId(const std::string& deviceId, bool force, std::function<void()> onSuccess,
                      OnError onFailure) override;
    void LoginWithSocialToken(const std::string& accessToken, std::function<void(const LoginResult&)> onSuccess,
                              OnError onFailure) override;
    void LinkSocialAccount(const std::string& accessToken, bool force, std::function<void()> onSuccess,
                           OnError onFailure) override;
    void UnlinkSocialAccount(std::function<void()> onSuccess, OnError onFailure) override;
    void LinkGameServicesAccount(const std::string& serverAuthCode, bool force, std::function<void()> onSuccess,
                                 OnError onFailure) override;
    void GetTitleData(std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                      OnError onFailure) override;
    void GetEntityProfile(const std::string& entityId, const std::string& entityType,
                          std::function<void(const EntityProfile&)> onSuccess, OnError onFailure) override;
    void SetObject(const std::string& entityId, const std::string& entityType, const EntityObject& object,
                   std::function<void()> onSuccess, OnError onFailure) override;
    void ExecuteFunction(const std::string& entityId, const std::string& functionName,
                         const std::string& parametersJson, std::function<void(const FunctionResult&)> onSuccess,
                         OnError onFailure) override;
    void GetUserInventory(std::function<void(const std::vector<ItemInstance>&)> onSuccess, OnError onFailure) override;
    // Uses up one instance of the container item (by instance id, else the first of that item id)
    // and grants what `containerContents` holds for its item id.
    void UnlockContainerItem(const std::string& containerItemId,
                             std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                             OnError onFailure) override;
    void UnlinkAndroidDeviceID(std::function<void()> onSuccess, OnError onFailure) override;
    void LoginWithGoogleAccount(const std::string& serverAuthCode, std::function<void()> onSuccess,
                                OnError onFailure) override;
    // Groups from `groups` (by id; unknown: AccountNotFound). Adding members puts each into the
    // group's shared data (`sharedGroups`) and `memberships`; applying is kept in `applications`.
    void GetGroup(const EntityKey& group, std::function<void(const GroupRecord&)> onSuccess,
                  OnError onFailure) override;
    void AddMembers(const EntityKey& group, const std::vector<EntityKey>& members, std::function<void()> onSuccess,
                    OnError onFailure) override;
    void ApplyToGroup(const EntityKey& group, std::function<void()> onSuccess, OnError onFailure) override;
    void GetSharedGroupData(const std::string& sharedGroupId, bool getMembers,
                            std::function<void(const SharedGroupData&)> onSuccess, OnError onFailure) override;
    void ListMembership(const EntityKey& entity, std::function<void(const std::vector<GroupMembership>&)> onSuccess,
                        OnError onFailure) override;

    // Adds an item to the inventory with a fresh instance id, which it returns.
    std::string GrantItem(const std::string& itemId, const std::string& itemClass = {});
    // How many inventory instances carry the item id.
    int CountOwned(const std::string& itemId) const;

    // While held, answers wait for Succeed / Fail / ReleaseAll.
    void HoldAnswers(bool hold) { _hold = hold; }
    // Delivers the oldest held answer of the call named (functions by their name, other calls by
    // their method name, e.g. "GetUserInventory"); false when none is held.
    bool Succeed(const std::string& name);
    // Fails the oldest held call of that name with the error given; false when none is held.
    bool Fail(const std::string& name, const std::string& message,
              BackendErrorCode code = BackendErrorCode::CloudScriptError);
    // Delivers every held answer in order, including those that the answers queue up.
    void ReleaseAll();

    // Logs in (and stays logged in) unless `loginRefusal` is set; events and statistics are recorded
    // with their parameters.
    void LoginWithAndroidDeviceID(const std::string& deviceId, bool createAccount, std::function<void()> onSuccess,
                                  OnError onFailure) override;
    void WritePlayerEvent(const std::string& eventName, const std::string& bodyJson, std::function<void()> onSuccess,
                          OnError onFailure) override;
    void UpdatePlayerStatistics(const std::vector<std::pair<std::string, int>>& statistics,
                                std::function<void()> onSuccess, OnError onFailure) override;
    std::optional<BackendError> loginRefusal;
    std::size_t HeldCount() const { return _held.size(); }
    // Calls recorded whose text starts with the prefix ("Name" or "Name {params}").
    int Count(const std::string& prefix) const;

    bool loggedIn = true;
    // Empty: the game treats this backend as offline (no checks, no online mode).
    std::string serverAddress;
    LoginResult loginResult;
    Json combinedInfo = Json::object();
    std::map<std::string, Json> accountInfo;
    std::vector<FriendEntry> friends;
    std::map<std::string, std::string> contentUrls;
    std::vector<ItemInstance> catalog;
    // Calls (by method name) that fail with the error given instead of answering; each call whose
    // name is here fails, logged in or not, until removed.
    std::map<std::string, BackendError> failing;
    std::map<std::string, std::string> titleData;
    std::map<std::string, EntityProfile> profiles;  // by entity id
    std::vector<ItemInstance> inventory;
    std::map<std::string, std::vector<ItemInstance>> containerContents;  // by container item id
    std::map<std::string, FunctionHandler> functions;                    // by function name
    std::map<std::string, GroupRecord> groups;                           // by group id
    std::map<std::string, SharedGroupData> sharedGroups;                 // by group id
    std::map<std::string, std::vector<GroupMembership>> memberships;     // by entity id
    std::vector<std::pair<std::string, std::string>> applications;       // group id, applicant
    // A function without a handler answers this.
    Answer unhandledFunction = Answer::Error(BackendErrorCode::CloudScriptError, "no such function");
    // Every call as "Name" or "Name {parameters}", in order.
    std::vector<std::string> calls;

private:
    struct Held {
        std::string name;
        std::function<void()> success;
        std::function<void(const BackendError&)> failure;
    };
    // Runs the call's answer now, or holds it; logged out, fails it at once.
    void Respond(const std::string& name, std::function<void()> success, std::function<void(const BackendError&)> failure);
    bool _hold = false;
    bool _installed = false;
    int _nextInstance = 1;
    std::deque<Held> _held;
};

}  // namespace vb::hosted
