#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/loading/ReloadGameReason.h"

namespace Pellow {

class LoadingController;

// Lives in "RestartScene". Once every other scene has gone, loads the loading scene again and hands
// the reason of the restart to its fresh loading controller. Registers only into an empty slot.
class RestartSceneService : public vb::Component {
public:
    static constexpr float cReloadDelaySeconds = 2.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    ReloadGameReason GetReloadGameReason() const { return _reloadGameReason; }
    void SetReloadGameReason(ReloadGameReason reason) { _reloadGameReason = reason; }
    bool reloading() const { return _reloading; }

    vb::Routine ReloadGame();

private:
    ReloadGameReason _reloadGameReason = ReloadGameReason::None;
    bool _reloading = false;
    vb::Ref<LoadingController> _loadingController;
};

}  // namespace Pellow
