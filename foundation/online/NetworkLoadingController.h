#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Pellow {

class ClansService;
class EconomyService;
class GameController;
class NetworkService;
class ProfileService;

// Connects a started game to its hosted services, one step after another: backend login, a new
// account's set-up, the save-record sync, the player's clan, the social-network login, the catalogue,
// the title data, the platform game services and the friends list. Steps that need the network make
// no request while the device is not connected. Messaging and the title data's request start right
// after the login, beside the steps in between; the title data is still read in its own step.
class NetworkLoadingController : public vb::Component {
public:
    static constexpr float cLoginRetrySeconds = 5.0f;

    void Start() override;

    // Runs the whole chain; `onComplete` gets true when every step succeeded, false when one threw.
    void ConnectToRemoteServices(std::function<void(bool)> onComplete);
    bool InitialNetworkLoadComplete() const { return _initialNetworkLoadComplete; }

    vb::Routine RefreshFriendsRoutine();
    vb::Routine ConnectToPubnub();

private:
    bool Connected() const;
    void FetchServices();
    vb::Routine InitFacebookAndReport();
    vb::Routine PlayfabLoginRoutine();
    vb::Routine PlayfabNewUserRoutine();
    vb::Routine UpdateNameForNewUserRoutine();
    vb::Routine SyncSaveRecords();
    vb::Routine PlayfabClanCheckRoutine();
    vb::Routine CheckForFacebookLogin();
    vb::Routine FetchItems();
    void PrefetchTitleData();
    vb::Routine GetTitleData();
    vb::Routine ProcessTitleData();
    vb::Routine GameServicesLogin();

    bool _initialNetworkLoadComplete = false;
    bool _displayNameRequested = false;
    bool _titleDataPrefetched = false;
    vb::RoutineHandle _titleDataFetch;
    vb::Ref<ProfileService> _profileService;
    vb::Ref<NetworkService> _networkService;
    vb::Ref<ClansService> _clanService;
    vb::Ref<GameController> _gameController;
    vb::Ref<EconomyService> _economyService;
};

}  // namespace Pellow
