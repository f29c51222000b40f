/*
 * Brings a started game online as one chain of steps, while Facebook initialisation, messaging and
 * the title-data request run beside it as routines of their own. Login goes first because later
 * steps ask the profile service and the backend session who is logged in. Steps pass results on
 * through the services and a few flags kept here, not through return values. Backend callbacks
 * become awaitable steps through shared flags: the callback sets one and WaitUntil polls it. An
 * exception that leaves a step ends the chain with false, while a request error that is merely
 * noted lets it go on.
 */
#include "foundation/online/NetworkLoadingController.h"

#include <memory>
#include <stdexcept>

#include "engine/core/ExceptionText.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineChain.h"
#include "engine/core/TypeRegistry.h"
#include "economy/EconomyService.h"
#include "foundation/online/MessagingConnect.h"
#include "hosted/GameBackend.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/GameController.h"
#include "online/backend/FacebookManager.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "online/social/ClansService.h"

namespace Pellow {

VB_COMPONENT(NetworkLoadingController);

using ServiceLocator::Service;

namespace {
// Turns a missing service into an exception that names it, which the chain's error handler logs
// before it reports false. Steps that can do without a service test the pointer themselves
// instead.
template <class T> T& Need(T* service, const char* name) {
    if (!service) throw std::runtime_error(std::string(name) + " is not registered");
    return *service;
}
}  // namespace

void NetworkLoadingController::Start() { FetchServices(); }

// A service that is not registered leaves its reference empty, so each step checks before use,
// either with a plain test or through Need.
void NetworkLoadingController::FetchServices() {
    _profileService = Service<ProfileService>::Get();
    _networkService = Service<NetworkService>::Get();
    _clanService = Service<ClansService>::Get();
    _gameController = Service<GameController>::Get();
    _economyService = Service<EconomyService>::Get();
}

// Also false while the network service is missing, so a step then behaves as it does offline.
bool NetworkLoadingController::Connected() const { return _networkService && _networkService->HasConnectivity(); }

void NetworkLoadingController::ConnectToRemoteServices(std::function<void(bool)> onComplete) {
    // Started before this object's first frame, it would otherwise find no services.
    if (!started()) FetchServices();
    // Kept out of the chain so that a slow or failing Facebook start neither delays nor fails the
    // login.
    vb::StartRoutine(this, InitFacebookAndReport());
    vb::RoutineChain(this)
        .Then([this] { return PlayfabLoginRoutine(); })
        // Nothing in the chain waits for messaging or reads the title data before its own step, so
        // both start as soon as the player is logged in and the steps between go on meanwhile.
        .Then([this] {
            // Started as a separate routine, not returned to the chain, so the next step does not
            // wait for it.
            vb::StartRoutine(this, ConnectToPubnub());
            PrefetchTitleData();
        })
        .Then([this] { return PlayfabNewUserRoutine(); })
        .Then([this] { return UpdateNameForNewUserRoutine(); })
        .Then([this] { return SyncSaveRecords(); })
        .Then([this] { return PlayfabClanCheckRoutine(); })
        .Then([this] { return CheckForFacebookLogin(); })
        .Then([this] { return FetchItems(); })
        .Then([this] { return GetTitleData(); })
        .Then([this] { return ProcessTitleData(); })
        .Then([this] { return GameServicesLogin(); })
        .Then([this] { return RefreshFriendsRoutine(); })
        .OnComplete([this, onComplete] {
            // Set before the callback runs, so a caller that asks InitialNetworkLoadComplete from
            // inside it already gets true. The error path leaves the flag untouched.
            _initialNetworkLoadComplete = true;
            vb::Log::Info("Connected to all services complete!");
            if (onComplete) onComplete(true);
        })
        .OnError([onComplete](std::exception_ptr error) {
            vb::Log::Error("LoadMainScene Error In Coroutine = " + vb::ExceptionText(error));
            if (onComplete) onComplete(false);
        })
        .Run();
}

vb::Routine NetworkLoadingController::InitFacebookAndReport() {
    auto* facebook = Service<FacebookManager>::Get();
    if (!facebook) co_return;
    // The exception is held past the handler and only logged, never rethrown, so this routine ends
    // normally either way.
    std::exception_ptr error;
    try {
        co_await facebook->InitFacebook();
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        vb::Log::Error("InitFacebook Error In Coroutine = " + vb::ExceptionText(error));
    else
        vb::Log::Info("Facebook Initialized");
}

vb::Routine NetworkLoadingController::PlayfabLoginRoutine() {
    vb::Log::Info("Playfab Login..");
    // Tries again every 5 s while the server is reachable; a lost connection ends the step (and the
    // steps after it find nobody logged in).
    while (_profileService && Connected() && !_profileService->IsLoggedIn()) {
        co_await _profileService->LoginWithPlayfab();
        // The service is tested again because it may have gone during the await. Leaving here on
        // success also avoids one more retry delay before the chain goes on.
        if (!_profileService || _profileService->IsLoggedIn()) break;
        co_await vb::WaitForSeconds(cLoginRetrySeconds);
    }
}

// Connectivity is tested before Need, so a missing ProfileService is an error only when online.
vb::Routine NetworkLoadingController::PlayfabNewUserRoutine() {
    if (!Connected()) co_return;
    ProfileService& profile = Need(_profileService.get(), "ProfileService");
    if (!profile.NewPlayfabAccount()) {
        vb::Log::Info("Not a new account, so not running contents of PlayfabNewUserRoutine()");
        co_return;
    }
    vb::Log::Info("Brand new account, updating display name to somthing user friendly");
    co_await profile.RefreshCombinedInfo(nullptr, nullptr);
    // Awaited here, so the name request is answered before this step ends. The chain's own name
    // step then finds _displayNameRequested set and returns at once.
    co_await UpdateNameForNewUserRoutine();
}

vb::Routine NetworkLoadingController::UpdateNameForNewUserRoutine() {
    // Only a new account, online, needs a name, and only once: the new-user step asks first.
    if (!Connected() || !_profileService || !_profileService->NewPlayfabAccount() || _displayNameRequested) co_return;
    // Set before the first await and not cleared on failure, so this object starts the naming at
    // most once, whatever the answer.
    _displayNameRequested = true;
    // Display names are unique on the server: when "Player" is taken, the account's own id makes it so.
    const std::string master = ClientPlayerInfo::MasterPlayerID();
    // The second name takes the last five characters of the id: "ABCDEF123456" has 12, so
    // substr(7) gives "Player23456". An id of five or fewer is used whole, since the start
    // position is then 0 and the subtraction cannot wrap below zero.
    const std::vector<std::string> names = {"Player", "Player" + master.substr(master.size() > 5 ? master.size() - 5 : 0)};
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name = names[i];
        // Both flags are shared with the callbacks by value, so they stay valid however late an
        // answer arrives. They are made anew for each name, so one attempt's answer cannot count
        // for the next.
        auto answered = std::make_shared<bool>(false);
        auto taken = std::make_shared<bool>(false);
        const bool last = i + 1 == names.size();
        _profileService->ProfileRemote().UpdateDisplayNameRemote(
            name, [answered] { *answered = true; },
            [answered, taken, name, last](const PellowError& error) {
                *answered = true;
                // Only a taken name with another candidate left leads to a second attempt. For i =
                // 0 `last` is false and the loop goes on; for i = 1 it is true, so the same code
                // is logged as an error.
                if (!last && error.BackendErrorCode == vb::hosted::BackendErrorCode::NameNotAvailable) {
                    *taken = true;
                    return;
                }
                vb::Log::Error("Error setting DisplayName '" + name + "' for NEW player. Errorcode = '" +
                               error.ToString() + "'");
            });
        auto hasAnswer = [answered] { return *answered; };
        co_await vb::WaitUntil(std::move(hasAnswer));
        // Reached on success and on any other error alike: a different name would not cure, say, a
        // failed request.
        if (!*taken) break;
    }
}

// Waits only as long as SyncWithRemote does, which is one frame and not the backend's reply. The
// newer record may therefore arrive while later steps are running.
vb::Routine NetworkLoadingController::SyncSaveRecords() {
    ProfileService& profile = Need(_profileService.get(), "ProfileService");
    ClientPlayerInfo& info = Need(profile.ClientPlayerInfo(), "ClientPlayerInfo");
    co_await info.ClientEntityData().SyncWithRemote();
}

vb::Routine NetworkLoadingController::PlayfabClanCheckRoutine() {
    if (!Connected()) co_return;
    if (_profileService && _profileService->NewPlayfabAccount()) {
        vb::Log::Info("Player is not in a clan, so not precaching any clan.");
        co_return;
    }
    ClansService& clans = Need(_clanService.get(), "ClansService");
    // An error answer also sets `answered` but leaves the list empty, so a failed request ends the
    // step just as having no group does, without failing the chain.
    auto answered = std::make_shared<bool>(false);
    auto groups = std::make_shared<std::vector<ClansService::GroupMembership>>();
    clans.GetGroupMemberships(
        {ClientPlayerInfo::TitlePlayerID(), "title_player_account"},
        [answered, groups](const std::vector<ClansService::GroupMembership>& list) {
            *groups = list;
            *answered = true;
        },
        [answered](const vb::hosted::BackendError&) { *answered = true; });
    auto hasAnswer = [answered] { return *answered; };
    co_await vb::WaitUntil(std::move(hasAnswer));
    if (groups->empty() || !_clanService) co_return;
    // The first group is the player's clan; the cache fetches it once and keeps it.
    auto found = std::make_shared<bool>(false);
    // The callback holds its own reference and tests it, because it may run after the service has
    // gone. `found` is set even then, and on error too, so the wait below ends in each case.
    vb::Ref<ClansService> service(_clanService.get());
    const bool cached = _clanService->ClanCache()->GetClanFromCache(
        groups->front().GroupId,
        [found, service](const PellowClanPtr& clan) {
            if (service) service->SetClanForLocalPlayer(clan);
            *found = true;
        },
        [found](const PellowError&) { *found = true; });
    auto hasClan = [found] { return *found; };
    // A true result means there is nothing to wait for; otherwise the step lasts until one of the
    // two callbacks has run.
    if (!cached) co_await vb::WaitUntil(std::move(hasClan));
}

vb::Routine NetworkLoadingController::CheckForFacebookLogin() {
    if (Connected() && _profileService && !_profileService->NewPlayfabAccount()) {
        const ClientPlayerInfo* info = _profileService->ClientPlayerInfo();
        auto* facebook = Service<FacebookManager>::Get();
        if (info && info->IsConnectedToFB() && facebook) {
            vb::Log::Info("Found Facebook Info.. logging in");
            // The call is not awaited; the step goes on after one frame whatever becomes of this
            // login.
            facebook->LoginWithPlayFabUsingFacebook();
        } else {
            vb::Log::Info("No Facebook login details for this player on playfab");
        }
    }
    co_await vb::WaitForNextFrame();
}

vb::Routine NetworkLoadingController::FetchItems() {
    co_await Need(_economyService.get(), "EconomyService").FetchItemsRoutine();
}

// Tests what GetTitleData tests, and simply does nothing when a condition fails, leaving the
// request to that step.
void NetworkLoadingController::PrefetchTitleData() {
    auto* titleData = Service<TitleDataService>::Get();
    if (!titleData || !Connected() || !_profileService || !_profileService->IsLoggedIn()) return;
    // The fetch only keeps the raw answer; it is read in the processing step, in its turn.
    _titleDataFetch = vb::StartRoutine(this, titleData->FetchTitleData());
    _titleDataPrefetched = true;
}

vb::Routine NetworkLoadingController::GetTitleData() {
    if (!Connected() || !_profileService || !_profileService->IsLoggedIn()) co_return;
    if (_titleDataPrefetched) {
        // Cleared so that the prefetch is used up once; a later call without a new prefetch makes
        // its own request. Waiting on the running fetch avoids sending a second one.
        _titleDataPrefetched = false;
        while (vb::IsRunning(_titleDataFetch)) co_await vb::WaitForNextFrame();
        co_return;
    }
    co_await Need(Service<TitleDataService>::Get(), "TitleDataService").FetchTitleData();
}

// Has no connectivity test, so it runs offline as well; only a missing TitleDataService makes it
// throw.
vb::Routine NetworkLoadingController::ProcessTitleData() {
    co_await Need(Service<TitleDataService>::Get(), "TitleDataService").ProcessTitleDataResult();
}

vb::Routine NetworkLoadingController::GameServicesLogin() { co_await vb::WaitForNextFrame(); }

// Must come after the title data is processed, because the Social feature's state decides whether
// friends are requested at all. An error answer ends the wait like a success, so friends that fail
// to load do not fail the chain.
vb::Routine NetworkLoadingController::RefreshFriendsRoutine() {
    if (!Connected() ||
        TitleDataService::PellowTitleData().Features.MajorFeatures.Social.State != TDFeatureState::FeatureState::Live)
        co_return;
    ProfileService& profile = Need(_profileService.get(), "ProfileService");
    auto answered = std::make_shared<bool>(false);
    profile.ClientPlayerFriends().Refresh(
        true, [answered] { *answered = true; }, [answered](vb::hosted::BackendErrorCode) { *answered = true; });
    auto hasAnswer = [answered] { return *answered; };
    co_await vb::WaitUntil(std::move(hasAnswer));
}

vb::Routine NetworkLoadingController::ConnectToPubnub() {
    // The login's session is the messaging client's only credential; without one (offline, or the
    // login failed) there is no messaging client.
    std::optional<vb::hosted::MessagingConnection> connection;
    if (auto session = vb::hosted::GameBackend::Instance().Session())
        connection = vb::hosted::MessagingConnection{session->baseUrl, session->masterPlayerId, session->sessionToken};
    // The result is not used: playing on without messaging is an accepted outcome.
    ConnectMessaging(connection);
    co_await vb::WaitForNextFrame();
}

}  // namespace Pellow
