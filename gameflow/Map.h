#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "rendering/cameras/MainCameraController.h"

namespace vb {
class MeshRenderer;
}

namespace Pellow {

class GameController;
class GraphicsConfig;
class Level;
class MainCameraController;
class MapConfig;
class VisualsConfig;

// One zone: the root component of a map scene holding the zone's levels, of which it activates one at
// a time on request.
class Map : public vb::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Once the scene is loaded: initiates every level (inactive ones included).
    void Initiate();
    // Makes level `index` the active one, deactivating the previous one.
    vb::Routine ActivateLevel(int index);
    void ActivateMap();
    void Deactivate() {}
    // Reapplies the map's per-playthrough look; called on every reset and after each level switch.
    void OnReset();
    void SetBlobShadows(std::vector<vb::MeshRenderer*> renderers);
    void EnableBlobShadows(bool on);

    ::Pellow::MapConfig* MapConfig() const { return _mapConfig; }
    void SetMapConfig(::Pellow::MapConfig* config) { _mapConfig = config; }
    bool UsesDepthTexture() const { return _usesDepthTexture; }
    Level* ActiveLevel() const { return _activeLevel.get(); }
    const std::vector<vb::Ref<Level>>& Levels() const { return _levels; }
    int LevelsInMap() const { return static_cast<int>(_levels.size()); }
    bool MapActive() const { return _mapActive; }
    // The look of this playthrough: the visuals list cycled by the playthrough count; none when empty.
    const ::Pellow::VisualsConfig* VisualsConfig() const;
    void SetVisualsConfigs(std::vector<::Pellow::VisualsConfig*> configs) { _visualsConfigs = std::move(configs); }
    // Turns the main scene's sun: the graphics look's override first, then the map's, then the game's
    // default; its shadows and their strength always follow the look. `look` is the graphics
    // configuration in force (none: the game's default light, without shadows).
    void ApplyLighting(const GraphicsConfig* look) const;

    vb::Event<Level*> OnLevelActivated;

    void Serialize(vb::FieldIO& io) override;

private:
    void OnDepthModeChanged(int mode);

    ::Pellow::MapConfig* _mapConfig = nullptr;
    std::vector<::Pellow::VisualsConfig*> _visualsConfigs;
    bool _usesDepthTexture = true;
    std::vector<vb::Ref<vb::MeshRenderer>> _sceneBlobShadowsRenderers;
    vb::Ref<Level> _activeLevel;
    std::vector<vb::Ref<Level>> _levels;
    bool _mapActive = false;
    vb::Ref<GameController> _gameController;
    int _resetSubscription = 0;
    vb::Ref<MainCameraController> _camera;
    int _depthSubscription = 0;
};

}  // namespace Pellow
