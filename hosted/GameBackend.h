#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "hosted/BackendError.h"
#include "hosted/EntityProfile.h"
#include "hosted/ItemInstance.h"

namespace vb::hosted {

// The hosted game backend as the game calls it: login state, title data, entity objects, cloud
// functions and inventory. Every request answers through exactly one of its callbacks, on the main
// thread. The program ships with the offline backend (never logged in, every request unreachable).
class GameBackend {
public:
    using OnError = std::function<void(const BackendError&)>;
    struct FunctionResult {
        std::string FunctionName;
        // The function's return value as JSON text.
        std::string Result;
        int64_t ExecutionTimeMilliseconds = 0;
    };

    virtual ~GameBackend() = default;

    virtual bool IsLoggedIn() const = 0;
    // All title data, key to text.
    virtual void GetTitleData(std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                              OnError onFailure) = 0;
    virtual void GetEntityProfile(const std::string& entityId, const std::string& entityType,
                                  std::function<void(const EntityProfile&)> onSuccess, OnError onFailure) = 0;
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
    // Unlinks this device's id from the logged-in account.
    virtual void UnlinkAndroidDeviceID(std::function<void()> onSuccess, OnError onFailure) = 0;
    // Signs in (or links) with a Google account by its server authorisation code.
    virtual void LoginWithGoogleAccount(const std::string& serverAuthCode, std::function<void()> onSuccess,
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
