#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Routine.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "hosted/GameBackend.h"
#include "online/backend/ProfileRemote.h"
#include "online/social/ClientPlayerFriends.h"
#include "online/social/ProfileCache.h"

namespace Pellow {

class FacebookManager;
class GoogleManager;
class NetworkService;
class ReferralManager;

// The player's profile: the local player record, the login to the backend and the profile's
// backend side. Registered as a service while it lives.
class ProfileService : public vb::Component {
public:
    static constexpr const char* cFirstLaunchKey = "FirstLaunch";

    void Awake() override;
    void OnDestroy() override;

    // Once per start-up, after the economy service has registered: builds the local player record
    // (which loads the save records) and notes the first launch.
    void Init();

    bool IsLoggedIn() const;
    bool IsLoggingIn() const { return _isLoggingIn; }
    // Set by a login that created a new backend account.
    bool NewPlayfabAccount() const { return _newPlayfabAccount; }
    void SetNewPlayfabAccount(bool value) { _newPlayfabAccount = value; }
    bool FirstLaunch() const { return _firstLaunch; }

    ::Pellow::ClientPlayerInfo* ClientPlayerInfo() const { return _clientPlayerInfo.get(); }
    ::Pellow::ProfileRemote& ProfileRemote() { return _profileRemote; }
    ::Pellow::ClientPlayerFriends& ClientPlayerFriends() { return _clientPlayerFriends; }
    // The scene's referral, social-network and game-services components (nothing when absent).
    ::Pellow::ReferralManager* ReferalManager() const;
    ::Pellow::FacebookManager* FacebookManager() const;
    ::Pellow::GoogleManager* GoogleManager() const;
    ::Pellow::ProfileCache& ProfileCache() { return _profileCache; }

    // Logs this save folder's device id in (making the account when there is none) and spreads the
    // reply over the local records; resumes each frame until the answer has been handled.
    vb::Routine LoginWithPlayfab();
    // Fetches the player's combined account information and spreads it over the local records.
    vb::Routine RefreshCombinedInfo(std::function<void()> onSuccess = nullptr,
                                    std::function<void(const vb::hosted::BackendError&)> onFailure = nullptr);
    // Combined information and friends side by side, then onComplete.
    void RefreshPotentialMissedData(std::function<void()> onComplete);
    // The account information and profile, user data, read-only data, inventory and wallet of a
    // combined-information payload, in that order.
    void ProcessCombinedInfoResult(const vb::Json& payload);
    void NewPlayerInitializeRemote(std::function<void()> onSuccess, std::function<void(const PellowError&)> onFailure);
    // Reports a player with the reason chosen (its name, e.g. "Option2") and the player's comment.
    void ReportPlayer(const std::string& userComment, const std::string& playerID, const std::string& reason,
                      std::function<void()> onSuccess, std::function<void(vb::hosted::BackendErrorCode)> onFailure);
    void BlockPlayer(const std::string& playerID, std::function<void()> onSuccess,
                     std::function<void(const PellowError&)> onFailure);

private:
    void OnLoginSuccess(const vb::hosted::LoginResult& result);

    NetworkService* _networkService = nullptr;
    ::Pellow::ProfileRemote _profileRemote;
    ::Pellow::ProfileCache _profileCache;
    ::Pellow::ClientPlayerFriends _clientPlayerFriends;
    std::unique_ptr<::Pellow::ClientPlayerInfo> _clientPlayerInfo;
    bool _isLoggingIn = false;
    bool _newPlayfabAccount = false;
    bool _firstLaunch = false;
};

}  // namespace Pellow
