#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Transform;
}

namespace Pellow {

class CameraConfig;

// A box in a level that swaps the game camera's preset while the figure's pelvis is inside it (from the
// first frame inside to the first frame outside, or until the volume is disabled). Flagged for the menu,
// it also applies in the menu and while leaning; otherwise only once the figure has jumped.
class CameraConfigVolume : public vb::Component {
public:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Serialize(vb::FieldIO& io) override;

    bool UseOnMainMenu() const { return _useOnMainMenu; }
    const ::Pellow::CameraConfig* CameraConfig() const { return _cameraConfig; }
    void SetCameraConfig(::Pellow::CameraConfig* config) { _cameraConfig = config; }
    void SetUseOnMainMenu(bool use) { _useOnMainMenu = use; }
    void SetCustomTarget(vb::Transform* target) { _customTarget = target; }

private:
    bool _useOnMainMenu = false;
    ::Pellow::CameraConfig* _cameraConfig = nullptr;
    vb::Ref<vb::Transform> _customTarget;
    bool _resetFlag = false;
};

}  // namespace Pellow
