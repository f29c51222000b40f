/*
 * Keeps the game's connectivity status and its online-mode flag in step with a reachability
 * checker that Update drives each frame. Status changes arrive through the two checker events, and
 * losing the connection there also ends online mode. Going online is a chain: TryEnableOnlineMode
 * starts a check, OnConnectionAnswer takes its result, and a player already logged in only gets a
 * data refresh while others pass through the loading controller's connect step. The enabling flag
 * is held for the whole chain, so attempts don't overlap. The server address must be read before
 * the checker is configured, because the ping URL is built from it.
 */
#include "online/backend/NetworkService.h"

#include <exception>
#include <memory>

#include "engine/core/EnumNames.h"
#include "engine/core/ExceptionText.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/online/NetworkLoadingController.h"
#include "foundation/services/Service.h"
#include "hosted/GameBackend.h"
#include "online/backend/ProfileService.h"
#include "online/backend/WebReachabilityChecker.h"

namespace Pellow {

VB_ENUM_NAMES(NetworkStatus, {NetworkStatus::PendingCheck, "PendingCheck"}, {NetworkStatus::NotReachable, "NotReachable"},
              {NetworkStatus::WalledGarden, "WalledGarden"}, {NetworkStatus::Connected, "Connected"})

VB_COMPONENT(NetworkService);

using ServiceLocator::Service;

void NetworkService::Awake() {
    Service<NetworkService>::Register(this);
    _serverAddress = vb::hosted::GameBackend::Instance().ServerAddress();
    UseChecker(std::make_unique<WebReachabilityChecker>());
}

// The old checker's subscriptions are dropped before it is replaced, while the two stored ids
// still belong to it. A null checker is accepted: Update then does nothing and CheckConnection
// answers Disconnected.
void NetworkService::UseChecker(std::unique_ptr<ReachabilityChecker> checker) {
    if (_checker) {
        _checker->OnCheckFinished.Unsubscribe(_finishedSubscription);
        _checker->OnCheckTimedOut.Unsubscribe(_timeoutSubscription);
    }
    _checker = std::move(checker);
    if (!_checker) return;
    ConfigureChecker();
    _finishedSubscription = _checker->OnCheckFinished.Subscribe([this] { OnCheckFinished(); });
    _timeoutSubscription = _checker->OnCheckTimedOut.Subscribe([this] { OnNetTimeout(); });
}

void NetworkService::ConfigureChecker() {
    ReachabilityChecker::Settings settings;
    // An empty address gives an empty URL instead of a bare "/v1/ping".
    settings.url = _serverAddress.empty() ? std::string() : _serverAddress + cPingPath;
    settings.expectedBody = cPingReply;
    settings.checkInterval = 10.0f;
    settings.checkIntervalNoConnection = 1.0f;
    settings.timeout = 5.0f;
    settings.debugLogging = false;
    _checker->Configure(settings);
}

void NetworkService::Start() {
    // Looked up here and not in Awake, since services such as ProfileService register themselves
    // in their own Awake.
    _profileService = Service<ProfileService>::Get();
    _loadingController = Service<LoadingController>::Get();
    // Offline as shipped: the checker is configured and never started.
    if (!_serverAddress.empty()) TryEnableOnlineMode();
}

void NetworkService::Update() {
    if (_checker) _checker->Update();
}

void NetworkService::OnDestroy() { Service<NetworkService>::Unregister(this, true); }

void NetworkService::ForceOfflineMode() {
    if (!_inOnlineMode) return;
    _inOnlineMode = false;
    OnOnlineModeChanged.Invoke(false);
}

void NetworkService::SetStatus(NetworkStatus status) {
    // Connectivity here means Connected alone, so going from PendingCheck to NotReachable raises
    // nothing, while NotReachable to Connected raises Connected.
    const bool was = HasConnectivity();
    _status = status;
    if (was != HasConnectivity())
        OnNetworkServiceStatusChanged.Invoke(HasConnectivity() ? ConnectionType::Connected : ConnectionType::Disconnected);
}

void NetworkService::OnCheckFinished() {
    const NetworkStatus s = _checker->Status();
    // Only a changed status raises events. The stored status starts as NotReachable, so a first
    // check that finds no connection stays silent, and PendingCheck is stored without an event.
    if (s != _status) {
        _status = s;
        if (s == NetworkStatus::Connected || s == NetworkStatus::WalledGarden) {
            OnNetworkServiceStatusChanged.Invoke(ConnectionType::Connected);
        } else if (s == NetworkStatus::NotReachable) {
            _inOnlineMode = false;
            OnOnlineModeChanged.Invoke(false);
            OnNetworkServiceStatusChanged.Invoke(ConnectionType::Disconnected);
        }
    }
    _status = s;
}

void NetworkService::OnNetTimeout() {
    const NetworkStatus s = _checker->Status();
    vb::Log::Error("The internet connection timed out: " + vb::EnumToString(s));
    if (s != _status) {
        _inOnlineMode = false;
        OnOnlineModeChanged.Invoke(false);
        OnNetworkServiceStatusChanged.Invoke(ConnectionType::Disconnected);
    }
    _status = s;
}

void NetworkService::CheckConnection(std::function<void(ConnectionType)> onComplete) {
    vb::StartRoutine(this, CheckConnectionRoutine(std::move(onComplete)));
}

vb::Routine NetworkService::CheckConnectionRoutine(std::function<void(ConnectionType)> onComplete) {
    bool failed = false;
    try {
        if (!_checker) throw std::runtime_error("no reachability checker");
        // Shared with the subscriber, so the flag stays valid for whichever of the two lives
        // longer.
        auto finished = std::make_shared<bool>(false);
        // Subscribed before the checks start, so an answer given during StartContinuous is not
        // missed.
        const int once = _checker->OnCheckFinished.Subscribe([finished] { *finished = true; });
        _checker->StartContinuous(true);
        while (!*finished) co_await vb::WaitForNextFrame();
        if (_checker) _checker->OnCheckFinished.Unsubscribe(once);
    } catch (...) {
        failed = true;
    }
    const NetworkStatus s = !failed && _checker ? _checker->Status() : NetworkStatus::NotReachable;
    const bool connected = s == NetworkStatus::Connected || s == NetworkStatus::WalledGarden;
    // Called outside the try block, so an exception from the callback is not mistaken for a failed
    // check. A missing checker ends up here as NotReachable and is reported as Disconnected.
    if (onComplete) onComplete(connected ? ConnectionType::Connected : ConnectionType::Disconnected);
}

void NetworkService::TryEnableOnlineMode() {
    if (_serverAddress.empty() || _inOnlineMode || _enablingOnlineMode) return;
    // Set before the check starts, so a second call made while the answer is pending returns at
    // once. Each way the chain can end has to clear it, or later attempts would be refused.
    _enablingOnlineMode = true;
    CheckConnection([this](ConnectionType answer) { OnConnectionAnswer(answer); });
}

void NetworkService::OnConnectionAnswer(ConnectionType answer) {
    if (answer == ConnectionType::Disconnected) {
        vb::Log::Error("TryEnableOnlineMode: No connection so not enabling online mode)");
        _enablingOnlineMode = false;
        return;
    }
    if (_profileService && _profileService->IsLoggedIn()) {
        vb::Log::Info("Enabling online mode for already logged in user..");
        // The refresh may finish after this component is gone, hence the Ref tested inside. Both
        // flags are settled before the event, so listeners see the final state.
        _profileService->RefreshPotentialMissedData([self = vb::Ref<NetworkService>(this)] {
            if (!self) return;
            vb::Log::Info("Enabling Online Mode");
            self->_inOnlineMode = true;
            self->_enablingOnlineMode = false;
            self->OnOnlineModeChanged.Invoke(true);
        });
        return;
    }
    vb::Log::Info("Enabling online mode for not logged in user..");
    vb::StartRoutine(this, TryEnableOnlineModeRoutine());
}

void NetworkService::SetOnlineModeForTests(bool online) {
    if (_inOnlineMode == online) return;
    _inOnlineMode = online;
    OnOnlineModeChanged.Invoke(online);
}

vb::Routine NetworkService::TryEnableOnlineModeRoutine() {
    try {
        auto* network = _loadingController ? _loadingController->NetworkLoadingController() : nullptr;
        if (!network) throw std::runtime_error("the loading controller has no network-loading controller");
        // Empty means no answer yet, which keeps a pending request apart from one answered with
        // false. In the test below, the first star reaches the optional and the second its bool.
        auto answer = std::make_shared<std::optional<bool>>();
        network->ConnectToRemoteServices([answer](bool ok) { *answer = ok; });
        while (!answer->has_value()) co_await vb::WaitForNextFrame();
        if (!**answer) {
            // A positive answer alone is not enough: the player must also be logged in before
            // online mode is switched on.
            vb::Log::Error("Failed to connect to services, NOT enabling online mode!");
        } else if (_profileService && _profileService->IsLoggedIn()) {
            vb::Log::Info("Enabling Online Mode");
            _inOnlineMode = true;
            OnOnlineModeChanged.Invoke(true);
        } else {
            vb::Log::Error("ConnectToServices failed to log the player in");
        }
    } catch (...) {
        vb::Log::Error("TryEnableOnlineModeRoutine Error In Coroutine = " + vb::ExceptionText(std::current_exception()));
    }
    // Reached after success, refusal and exception alike, so a failed attempt can be followed by
    // another.
    _enablingOnlineMode = false;
}

}  // namespace Pellow
