/*
 * Lets code written against GameBackend run without a connection, sending its requests down their
 * error paths. The class adds no data members of its own, so one request leaves nothing behind for
 * the next and the order of calls does not matter. Login state and credential clearing are
 * answered inline, while the requests are defined out of line and share one error value. Callers
 * must be ready for the error callback to run inside the call, before their next statement.
 */
#pragma once
#include "hosted/GameBackend.h"

namespace vb::hosted {

// The backend as the game sees it with no connection: never logged in, and every request fails at
// once with ServiceUnavailable.
class OfflineGameBackend : public GameBackend {
public:
    // Constant because no login here can succeed; code that waits for this to turn true would wait
    // forever.
    bool IsLoggedIn() const override { return false; }
    // Of the two callbacks only onFailure can run, here and in the requests below. State that has
    // to be cleared when a request ends, such as a busy flag, must therefore be cleared on the
    // failure path as well.
    void LoginWithDevice(const std::string& deviceId, bool createAccount,
                         std::function<void(const LoginResult&)> onSuccess, OnError onFailure) override;
    void GetPlayerCombinedInfo(std::function<void(const Json&)> onSuccess, OnError onFailure) override;
    void UpdateUserTitleDisplayName(const std::string& name, std::function<void(const std::string&)> onSuccess,
                                    OnError onFailure) override;
    void GetAccountInfo(const std::string& playFabId, const std::string& titleDisplayName,
                        std::function<void(const Json&)> onSuccess, OnError onFailure) override;
    void ReportPlayer(const std::string& reporteeId, const std::string& comment, const std::string& reason,
                      std::function<void()> onSuccess,
                      OnError onFailure) override;
    // Empty because this class stores no device id, token or session, so there is nothing to
    // forget. It reports no error either, having no callback to report through.
    void ForgetAllCredentials() override {}
    void GetFriendsList(std::function<void(const std::vector<FriendEntry>&)> onSuccess, OnError onFailure) override;
    void GetTitleData(std::function<void(const std::map<std::string, std::string>&)> onSuccess,
                      OnError onFailure) override;
    void GetEntityProfile(const std::string& entityId, const std::string& entityType,
                          std::function<void(const EntityProfile&)> onSuccess, OnError onFailure) override;
    void GetEntityProfiles(const std::vector<std::string>& entityIds,
                           std::function<void(const std::vector<EntityProfile>&)> onSuccess,
                           OnError onFailure) override;
    void SetObject(const std::string& entityId, const std::string& entityType, const EntityObject& object,
                   std::function<void()> onSuccess, OnError onFailure) override;
    void ExecuteFunction(const std::string& entityId, const std::string& functionName,
                         const std::string& parametersJson, std::function<void(const FunctionResult&)> onSuccess,
                         OnError onFailure) override;
    // Failure is kept apart from an empty inventory: the list callback is not run with zero items,
    // so a caller does not mistake a missing connection for a player who owns nothing.
    void GetUserInventory(std::function<void(const std::vector<ItemInstance>&)> onSuccess, OnError onFailure) override;
    void UnlockContainerItem(const std::string& containerItemId,
                             std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                             OnError onFailure) override;
    void GetCatalogItems(std::function<void(const std::vector<ItemInstance>&)> onSuccess, OnError onFailure) override;
    void GetContentDownloadUrl(const std::string& key, std::function<void(const std::string&)> onSuccess,
                               OnError onFailure) override;
    // The force flag has no effect in the linking calls, since the request fails before any
    // existing link could be found or replaced.
    void LinkDeviceId(const std::string& deviceId, bool force, std::function<void()> onSuccess,
                      OnError onFailure) override;
    void UnlinkAndroidDeviceID(std::function<void()> onSuccess, OnError onFailure) override;
    void LoginWithSocialToken(const std::string& accessToken, std::function<void(const LoginResult&)> onSuccess,
                              OnError onFailure) override;
    void LinkSocialAccount(const std::string& accessToken, bool force, std::function<void()> onSuccess,
                           OnError onFailure) override;
    void UnlinkSocialAccount(std::function<void()> onSuccess, OnError onFailure) override;
    void LoginWithGoogleAccount(const std::string& serverAuthCode, std::function<void()> onSuccess,
                                OnError onFailure) override;
    void LinkGameServicesAccount(const std::string& serverAuthCode, bool force, std::function<void()> onSuccess,
                                 OnError onFailure) override;
    // Groups fail as everything else does.
    void GetGroup(const EntityKey& group, std::function<void(const GroupRecord&)> onSuccess,
                  OnError onFailure) override;
    void AddMembers(const EntityKey& group, const std::vector<EntityKey>& members, std::function<void()> onSuccess,
                    OnError onFailure) override;
    void ApplyToGroup(const EntityKey& group, std::function<void()> onSuccess, OnError onFailure) override;
    void GetSharedGroupData(const std::string& sharedGroupId, bool getMembers,
                            std::function<void(const SharedGroupData&)> onSuccess, OnError onFailure) override;
    void ListMembership(const EntityKey& entity, std::function<void(const std::vector<GroupMembership>&)> onSuccess,
                        OnError onFailure) override;

    // Static and public because the helper that reports failures is a free function, with neither
    // an instance nor access to protected members. It also lets other code obtain the same error
    // without creating a backend.
    static BackendError Unreachable();
};

}  // namespace vb::hosted
