#pragma once
#include <memory>
#include <optional>
#include <string>

#include "hosted/GameBackend.h"

namespace vb::hosted {

// The game backend on a velbrook-server (server/PROTOCOL.md), spoken to through the web client.
// A login keeps the session token as a default header of the server's origin only, and every request
// of the session carries its own token too (clients of several players may share one server); a 401
// ends the session (logged out). Replies that are cut, not JSON, not the object expected, larger than their
// limit, or a connection that fails fail with ConnectionError and nothing is stored; the server's
// own refusals keep its backend code and message.
class HttpGameBackend : public GameBackend {
public:
    // `baseUrl`: "https://host[:port]" or "http://" to a loopback address, without a path.
    explicit HttpGameBackend(std::string baseUrl);
    ~HttpGameBackend() override;
    HttpGameBackend(const HttpGameBackend&) = delete;
    HttpGameBackend& operator=(const HttpGameBackend&) = delete;

    // True for https, and for http only to 127.0.0.1, ::1 or localhost, without user, path, query or
    // fragment; *why says what is wrong otherwise.
    static bool AcceptableAddress(const std::string& url, std::string* why = nullptr);
    const std::string& baseUrl() const { return _baseUrl; }

    bool IsLoggedIn() const override { return !_token.empty(); }
    std::optional<BackendSession> Session() const override;
    std::string ServerAddress() const override { return _baseUrl; }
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
    void ForgetAllCredentials() override;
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
    void GetUserInventory(std::function<void(const std::vector<ItemInstance>&)> onSuccess, OnError onFailure) override;
    void UnlockContainerItem(const std::string& containerItemId,
                             std::function<void(const std::vector<ItemInstance>&)> onSuccess,
                             OnError onFailure) override;
    // velbrook-server keeps its catalogue to itself (its functions use it): logged in, the answer is
    // an empty catalogue, sent by no request; the game reads its own economy configuration.
    void GetCatalogItems(std::function<void(const std::vector<ItemInstance>&)> onSuccess, OnError onFailure) override;
    void GetContentDownloadUrl(const std::string& key, std::function<void(const std::string&)> onSuccess,
                               OnError onFailure) override;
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
    // The group routes (/v1/group/...).
    void GetGroup(const EntityKey& group, std::function<void(const GroupRecord&)> onSuccess,
                  OnError onFailure) override;
    void AddMembers(const EntityKey& group, const std::vector<EntityKey>& members, std::function<void()> onSuccess,
                    OnError onFailure) override;
    void ApplyToGroup(const EntityKey& group, std::function<void()> onSuccess, OnError onFailure) override;
    void GetSharedGroupData(const std::string& sharedGroupId, bool getMembers,
                            std::function<void(const SharedGroupData&)> onSuccess, OnError onFailure) override;
    void ListMembership(const EntityKey& entity, std::function<void(const std::vector<GroupMembership>&)> onSuccess,
                        OnError onFailure) override;

private:
    using OnJson = std::function<void(const Json&)>;
    // POSTs the body to the path; a reply that is a JSON object goes to onOk, anything else to
    // onFailure. `session`: refused unsent while logged out.
    void Post(const std::string& path, const Json& body, bool session, OnJson onOk, OnError onFailure);
    void Login(const std::string& path, const Json& body, std::function<void(const LoginResult&)> onSuccess,
               OnError onFailure);
    void EndSession();

    std::string _baseUrl;
    std::string _token;
    std::string _masterId;
    std::string _titleId;
    std::string _deviceId;
    // Shared with requests in flight, so that a reply after this object is gone does nothing.
    std::shared_ptr<HttpGameBackend*> _self;
};

}  // namespace vb::hosted
