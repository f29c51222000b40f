/*
 * Switches between an offline container and a connecting one. A press on the reconnect button asks
 * the network service to go online and stamps the time; Update then reads the service's state and
 * that stamp each frame, so nothing has to report when an attempt ends.
 */
#include "ui/menu/OfflineOverlay.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "foundation/services/Service.h"
#include "online/backend/NetworkService.h"

namespace Pellow {

VB_COMPONENT(OfflineOverlay);

void OfflineOverlay::Serialize(vb::FieldIO& io) {
    io("_offlineContainer", _offlineContainer);
    io("_connectingContainer", _connectingContainer);
    io("_reconnectButton", _reconnectButton);
}

void OfflineOverlay::Awake() {
    if (_reconnectButton) _reconnectButton->onClick.AddListener([this] { OnReconnectPressed(); });
}

void OfflineOverlay::Start() { _networkService = ServiceLocator::Service<NetworkService>::Get(); }

void OfflineOverlay::OnReconnectPressed() {
    if (_networkService) _networkService->TryEnableOnlineMode();
    _timeOfLastReconnectPress = vb::Time::time();
}

void OfflineOverlay::Update() {
    // The stamp holds the connecting look for a second even if the attempt ends at once: pressed
    // at 10.0, it lasts through 11.0. The field starts at -999 so that startup does not count as a
    // press.
    bool connecting = (_networkService && _networkService->EnablingOnlineMode()) ||
                      vb::Time::time() - _timeOfLastReconnectPress <= 1.0f;
    if (_connectingContainer) _connectingContainer->SetActive(connecting);
    if (_offlineContainer) _offlineContainer->SetActive(!connecting);
}

}  // namespace Pellow
