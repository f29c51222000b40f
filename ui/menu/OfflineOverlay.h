#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Button;
class GameObject;
}  // namespace vb

namespace Pellow {

class NetworkService;

// A small banner that says the game is offline, or that it is trying to connect for a second after
// the reconnect button was pressed.
class OfflineOverlay : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnReconnectPressed();

    vb::GameObject* OfflineContainer() const { return _offlineContainer.get(); }
    vb::GameObject* ConnectingContainer() const { return _connectingContainer.get(); }

private:
    vb::Ref<vb::GameObject> _offlineContainer;
    vb::Ref<vb::GameObject> _connectingContainer;
    vb::Ref<vb::Button> _reconnectButton;
    vb::Ref<NetworkService> _networkService;
    float _timeOfLastReconnectPress = -999.0f;
};

}  // namespace Pellow
