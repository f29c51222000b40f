#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameflow/LevelController.h"

namespace vb {
class Camera;
}

namespace Pellow {


class Portal;

// On the main camera: just before it culls, every active portal of the active level sets its
// travellers' cut, then each draws its views, then the cut is set again.
class PortalRenderer : public vb::Component {
public:
    // Stored under this key (any value), no portal draws.
    static constexpr const char* cSceneViewPortalsKey = "SceneViewPortals";

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The three passes over the active level's portals (nothing when there are none, or when the
    // stored settings hold the key above).
    void RenderPortals();
    // The portals drawn when no level controller is known (tests, tools).
    void SetPortals(std::vector<Portal*> portals);
    void SetLevelController(LevelController* controller) { _levelController = controller; }

private:
    std::vector<Portal*> Portals() const;

    vb::Ref<LevelController> _levelController;
    std::vector<vb::Ref<Portal>> _portals;
    int _preCull = 0;
};

}  // namespace Pellow
