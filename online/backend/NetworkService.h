#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Pellow {

// How well the device reaches the network.
enum class NetworkStatus { Unknown = 0, NotReachable = 1, Checking = 2, Connected = 3 };

// The game's online mode and connectivity. This build plays offline: online mode is never entered.
// Registered as a service while it lives.
class NetworkService : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    bool InOnlineMode() const { return _inOnlineMode; }
    bool EnablingOnlineMode() const { return _enablingOnlineMode; }
    // Does nothing in this build and returns at once.
    void TryEnableOnlineMode() {}
    // Leaves online mode (raising the change) when in it.
    void ForceOfflineMode();

    NetworkStatus CurrentStatus() const { return _status; }
    enum class ConnectionType { Connected = 0, Disconnected = 1 };

    // Set by the reachability check (tests set it directly). A change between reachable and
    // unreachable raises OnNetworkServiceStatusChanged.
    void SetStatus(NetworkStatus status);
    bool HasConnectivity() const { return _status == NetworkStatus::Connected; }

    vb::Event<bool> OnOnlineModeChanged;
    vb::Event<ConnectionType> OnNetworkServiceStatusChanged;

private:
    bool _inOnlineMode = false;
    bool _enablingOnlineMode = false;
    NetworkStatus _status = NetworkStatus::NotReachable;
};

}  // namespace Pellow
