#include "online/backend/NetworkService.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"

namespace Pellow {

VB_COMPONENT(NetworkService);

void NetworkService::Awake() { ServiceLocator::Service<NetworkService>::Register(this); }

void NetworkService::OnDestroy() { ServiceLocator::Service<NetworkService>::Unregister(this, true); }

void NetworkService::ForceOfflineMode() {
    if (!_inOnlineMode) return;
    _inOnlineMode = false;
    OnOnlineModeChanged.Invoke(false);
}

void NetworkService::SetStatus(NetworkStatus status) {
    const bool was = HasConnectivity();
    _status = status;
    if (was != HasConnectivity())
        OnNetworkServiceStatusChanged.Invoke(HasConnectivity() ? ConnectionType::Connected : ConnectionType::Disconnected);
}

}  // namespace Pellow
