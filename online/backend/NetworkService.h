#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "online/backend/ReachabilityChecker.h"

namespace Pellow {

class LoadingController;
class ProfileService;

// The game's online mode and connectivity. With a server address (the backend client's) it checks
// that the server answers its ping and switches online mode on through the online start-up chain;
// without one it never checks and never goes online, and nothing is sent anywhere. Registered as a
// service while it lives.
class NetworkService : public vb::Component {
public:
    enum class ConnectionType { Connected = 0, Disconnected = 1 };
    // The reply of the server's ping that means connected.
    static constexpr const char* cPingPath = "/v1/ping";
    static constexpr const char* cPingReply = "velbrook-ok";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Replaces the checker (tests, before Start); the service configures it.
    void UseChecker(std::unique_ptr<ReachabilityChecker> checker);
    ReachabilityChecker* checker() const { return _checker.get(); }
    // The server's address, or empty when the game plays offline.
    const std::string& serverAddress() const { return _serverAddress; }

    bool InOnlineMode() const { return _inOnlineMode; }
    bool EnablingOnlineMode() const { return _enablingOnlineMode; }
    // Without a server address: returns at once. With one, unless online or on the way: checks the
    // connection, then logs in through the start-up chain and switches online mode on.
    void TryEnableOnlineMode();
    // Leaves online mode (raising the change) when in it.
    void ForceOfflineMode();
    // Switches online mode as a finished login would, raising the change (tests and harnesses that
    // bind a fake backend; the game itself goes online only through TryEnableOnlineMode).
    void SetOnlineModeForTests(bool online);
    // Starts checks (continuing at the checker's intervals); `onComplete` hears the first answer:
    // connected for a connection or a walled garden, disconnected otherwise.
    void CheckConnection(std::function<void(ConnectionType)> onComplete);

    NetworkStatus CurrentStatus() const { return _status; }
    bool HasConnectivity() const { return _status == NetworkStatus::Connected; }
    // Sets the stored status directly (tests of screens). A change between reachable and unreachable
    // raises OnNetworkServiceStatusChanged.
    void SetStatus(NetworkStatus status);

    // After every check and on a check's time-out (the checker's own notifications).
    void OnCheckFinished();
    void OnNetTimeout();

    vb::Event<bool> OnOnlineModeChanged;
    vb::Event<ConnectionType> OnNetworkServiceStatusChanged;
    // Declared for listeners; nothing raises it.
    vb::Event<> OnNetworkServiceStatusChecking;

private:
    void ConfigureChecker();
    vb::Routine CheckConnectionRoutine(std::function<void(ConnectionType)> onComplete);
    void OnConnectionAnswer(ConnectionType answer);
    vb::Routine TryEnableOnlineModeRoutine();

    bool _inOnlineMode = false;
    bool _enablingOnlineMode = false;
    NetworkStatus _status = NetworkStatus::NotReachable;
    std::string _serverAddress;
    std::unique_ptr<ReachabilityChecker> _checker;
    int _finishedSubscription = 0;
    int _timeoutSubscription = 0;
    vb::Ref<ProfileService> _profileService;
    vb::Ref<LoadingController> _loadingController;
};

}  // namespace Pellow
