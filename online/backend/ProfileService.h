#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "online/backend/ProfileRemote.h"
#include "online/social/ClientPlayerFriends.h"

namespace Pellow {

class NetworkService;

// The player's profile: the local player record and its backend side. Registered as a service
// while it lives.
class ProfileService : public vb::Component {
public:
    static constexpr const char* cFirstLaunchKey = "FirstLaunch";

    void Awake() override;
    void OnDestroy() override;

    // Once per start-up, after the economy service has registered: builds the local player record
    // (which loads the save records) and notes the first launch.
    void Init();

    bool IsLoggedIn() const;
    // Set by a login that created a new backend account.
    bool NewPlayfabAccount() const { return _newPlayfabAccount; }
    void SetNewPlayfabAccount(bool value) { _newPlayfabAccount = value; }
    bool FirstLaunch() const { return _firstLaunch; }

    ::Pellow::ClientPlayerInfo* ClientPlayerInfo() const { return _clientPlayerInfo.get(); }
    ::Pellow::ProfileRemote& ProfileRemote() { return _profileRemote; }
    ::Pellow::ClientPlayerFriends& ClientPlayerFriends() { return _clientPlayerFriends; }

    // Fetches the player's combined account information from the backend.
    vb::Routine RefreshCombinedInfo(std::function<void()> onSuccess = nullptr,
                                    std::function<void()> onFailure = nullptr);

private:
    NetworkService* _networkService = nullptr;
    ::Pellow::ProfileRemote _profileRemote;
    ::Pellow::ClientPlayerFriends _clientPlayerFriends;
    std::unique_ptr<::Pellow::ClientPlayerInfo> _clientPlayerInfo;
    bool _newPlayfabAccount = false;
    bool _firstLaunch = false;
};

}  // namespace Pellow
