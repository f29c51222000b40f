/*
 * Runs one map: gathers its levels, switches between them and applies the look of the current
 * playthrough. Initiate has to come first, because it fills the level list and sets the flag that
 * ActivateLevel checks. A game reset sends the playthrough's visuals to the graphics controller
 * again, while the sun is set from Initiate. Blob shadows follow the camera's depth texture mode
 * through an event held between OnEnable and OnDisable.
 */
#include "gameflow/Map.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/MapConfig.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "engine/render/Light.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/VisualsConfig.h"
#include "rendering/GraphicsController.h"

namespace Pellow {

VB_COMPONENT(Map);

using ServiceLocator::Service;

void Map::OnEnable() {
    _gameController = Service<GameController>::Get();
    // A non-zero id means already subscribed, so a repeated enable does not add a second handler.
    if (_gameController && !_resetSubscription)
        _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { OnReset(); });
    _camera = _gameController ? _gameController->CameraController() : nullptr;
    if (_camera && !_depthSubscription)
        _depthSubscription = _camera->OnCameraDepthModeChangedOrSet.Subscribe(
            this, [this](DepthTextureMode mode) { OnDepthModeChanged(static_cast<int>(mode)); });
}

// Unsubscribes from the same controller and camera that OnEnable stored. Zeroing the ids is what
// lets the next OnEnable subscribe again.
void Map::OnDisable() {
    if (_gameController && _resetSubscription) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
    _resetSubscription = 0;
    if (_camera && _depthSubscription) _camera->OnCameraDepthModeChangedOrSet.Unsubscribe(_depthSubscription);
    _depthSubscription = 0;
}

// Blob shadows show only when the mode is exactly Depth and the map's config allows them; any
// other mode hides them.
void Map::OnDepthModeChanged(int mode) {
    EnableBlobShadows(static_cast<DepthTextureMode>(mode) == DepthTextureMode::Depth && _mapConfig &&
                      _mapConfig->EnableBlobShadows);
}

const VisualsConfig* Map::VisualsConfig() const {
    if (_visualsConfigs.empty()) return nullptr;
    // The looks repeat in turn: with 3 configs, playthrough 4 uses index 1. Negative counts are
    // raised to 0, since the cast to size_t would turn them into huge values.
    int playthrough = _gameController ? std::max(_gameController->PlaythroughCount(), 0) : 0;
    return _visualsConfigs[static_cast<size_t>(playthrough) % _visualsConfigs.size()];
}

// The look's own light comes first, then the map's override, then the game defaults. Without a
// game config the defaults are a zero direction and intensity 1.
void Map::ApplyLighting(const GraphicsConfig* look) const {
    vb::Light* sun = _gameController ? _gameController->DirectionalLight() : nullptr;
    if (!sun) return;
    GameConfig* game = ConfigFinder::Instance()->GameConfig();
    vb::Vector3 direction = game ? game->LightDefaultDirection : vb::Vector3::zero();
    float intensity = game ? game->LightDefaultIntensity : 1.0f;
    if (look && look->LightingOveride) {
        direction = look->LightDirection;
        intensity = look->LightIntensity;
    } else if (_mapConfig && _mapConfig->LightOverride) {
        direction = _mapConfig->LightDirection;
        intensity = _mapConfig->LightIntensity;
    }
    sun->transform()->SetEulerAngles(direction);
    sun->SetIntensity(intensity);
    // The look decides the sun's shadows whichever light was chosen: crisp ones when it has them.
    if (look) sun->SetShadowStrength(look->ShadowIntensity);
    // Without a look the sun casts no shadows.
    sun->SetShadows(look && look->Shadows ? vb::LightShadows::Hard : vb::LightShadows::None);
}

void Map::Initiate() {
    if (!_mapConfig) vb::Log::Error("NO MAPCONFIG PASSED INTO MAP '" + gameObject()->name() + "'");
    _gameController = Service<GameController>::Get();
    // Emptied first, so that initiating a map again, as LoadLevelOverride may do, does not list
    // its levels twice.
    _levels.clear();
    for (Level* level : gameObject()->GetComponentsInChildren<Level>(true)) {
        _levels.emplace_back(level);
        level->Initiate();
    }
    _mapActive = true;
    GraphicsController* graphics = Service<GraphicsController>::Get();
    // Comes before ApplyLighting, so the active graphics config is read after this playthrough's
    // visuals have been applied.
    OnReset();
    ApplyLighting(graphics ? graphics->ActiveGraphicsConfig() : nullptr);
    if (graphics && graphics->ActiveGraphicsConfig() && graphics->ActiveGraphicsConfig()->Shadows && _mapConfig &&
        _mapConfig->EnableBlobShadows)
        vb::Log::Error("VisualConfig shadows AND MapConfig blob shadows and both enabled, disabling blob shadows. ");
    if (MainCameraController* camera = _gameController ? _gameController->CameraController() : nullptr)
        camera->UpdateDepthTextureMode(_usesDepthTexture);
}

// Each failed check returns before anything changes, so the level that was active stays active and
// OnLevelActivated is not raised.
vb::Routine Map::ActivateLevel(int index) {
    std::string mapName = _mapConfig ? _mapConfig->Name : gameObject()->name();
    vb::Log::Info("Activating level '" + std::to_string(index) + "', for Map '" + mapName + "'..");
    if (!_mapActive) {
        vb::Log::Error("Trying to activate level in an inactive Map");
        co_return;
    }
    if (_levels.empty()) {
        vb::Log::Error("Trying to load level '" + std::to_string(index) + "' but no levels exist for this Map '" +
                       mapName + "'");
        co_return;
    }
    if (index < 0 || index >= LevelsInMap()) {
        vb::Log::Error("Trying to load level '" + std::to_string(index) + "' but Map '" + mapName + "' only has " +
                       std::to_string(LevelsInMap()) + " levels in it!");
        co_return;
    }
    // The old level is deactivated before the new one activates. Choosing the same index again
    // therefore restarts that level.
    if (Level* previous = _activeLevel.get()) previous->Deactivate();
    _activeLevel = _levels[index].get();
    if (Level* level = _activeLevel.get()) co_await level->Activate();
    // Raised after the await, so listeners hear of the level once its activation has finished.
    OnLevelActivated.Invoke(_activeLevel.get());
    if (auto* sound = Service<SoundController>::Get(); sound && _mapConfig) sound->PlayAmbience(_mapConfig);
}

void Map::ActivateMap() {
    gameObject()->SetActive(true);
    OnReset();
}

void Map::OnReset() {
    const ::Pellow::VisualsConfig* visuals = VisualsConfig();
    GraphicsController* graphics = Service<GraphicsController>::Get();
    // Without visuals or a graphics controller the current look stays; a missing camera is passed
    // on as null.
    if (!visuals || !graphics) return;
    MainCameraController* camera = _gameController ? _gameController->CameraController() : nullptr;
    graphics->UpdateGraphicsSettings(visuals, false, camera ? camera->Camera() : nullptr);
}

// Replaces the list without changing whether the renderers are enabled; that waits for the next
// EnableBlobShadows.
void Map::SetBlobShadows(std::vector<vb::MeshRenderer*> renderers) {
    _sceneBlobShadowsRenderers.clear();
    for (auto* r : renderers) _sceneBlobShadowsRenderers.emplace_back(r);
}

void Map::EnableBlobShadows(bool on) {
    if (_sceneBlobShadowsRenderers.empty()) {
        vb::Log::Error("Trying to show/hide the blob shadows but there are none in the list for this scene!");
        return;
    }
    // Entries whose renderer is gone are skipped.
    for (auto& r : _sceneBlobShadowsRenderers)
        if (r) r->SetEnabled(on);
}

// Levels are not stored here, because Initiate gathers them from the child objects.
void Map::Serialize(vb::FieldIO& io) {
    io("MapConfig", _mapConfig);
    io("UsesDepthTexture", _usesDepthTexture);
    io("_visualsConfigs", _visualsConfigs);
    io("_sceneBlobShadowsRenderers", _sceneBlobShadowsRenderers);
}

}  // namespace Pellow
