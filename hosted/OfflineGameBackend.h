#pragma once
#include "hosted/GameBackend.h"

namespace vb::hosted {

// The backend as the game sees it with no connection: never logged in, and every request fails at
// once with ServiceUnavailable.
class OfflineGameBackend : public GameBackend {
public:
    bool IsLoggedIn() const override { return false; }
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
    void UnlockContainerItem(const std::string& containerItemId,
                             std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                             OnError onFailure) override;
    void UnlinkAndroidDeviceID(std::function<void()> onSuccess, OnError onFailure) override;
    void LoginWithGoogleAccount(const std::string& serverAuthCode, std::function<void()> onSuccess,
                                OnError onFailure) override;

    static BackendError Unreachable();
};

}  // namespace vb::hosted
