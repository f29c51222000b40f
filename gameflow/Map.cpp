#include "gameflow/Map.h"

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

namespace Pellow {

VB_COMPONENT(Map);

using ServiceLocator::Service;

void Map::OnEnable() {
    _gameController = Service<GameController>::Get();
    if (_gameController && !_resetSubscription)
        _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { OnReset(); });
}

void Map::OnDisable() {
    if (_gameController && _resetSubscription) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
    _resetSubscription = 0;
}

void Map::Initiate() {
    if (!_mapConfig) vb::Log::Error("NO MAPCONFIG PASSED INTO MAP '" + gameObject()->name() + "'");
    _gameController = Service<GameController>::Get();
    _levels.clear();
    for (Level* level : gameObject()->GetComponentsInChildren<Level>(true)) {
        _levels.emplace_back(level);
        level->Initiate();
    }
    _mapActive = true;
    OnReset();
}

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
    if (Level* previous = _activeLevel.get()) previous->Deactivate();
    _activeLevel = _levels[index].get();
    if (Level* level = _activeLevel.get()) co_await level->Activate();
    OnLevelActivated.Invoke(_activeLevel.get());
    if (auto* sound = Service<SoundController>::Get(); sound && _mapConfig) sound->PlayAmbience(_mapConfig);
}

void Map::ActivateMap() {
    gameObject()->SetActive(true);
    OnReset();
}

void Map::OnReset() {
    // The per-playthrough visuals configurations arrive with the graphics controller's apply step.
}

void Map::SetBlobShadows(std::vector<vb::MeshRenderer*> renderers) {
    _sceneBlobShadowsRenderers.clear();
    for (auto* r : renderers) _sceneBlobShadowsRenderers.emplace_back(r);
}

void Map::EnableBlobShadows(bool on) {
    if (_sceneBlobShadowsRenderers.empty()) {
        vb::Log::Error("Trying to show/hide the blob shadows but there are none in the list for this scene!");
        return;
    }
    for (auto& r : _sceneBlobShadowsRenderers)
        if (r) r->SetEnabled(on);
}

void Map::Serialize(vb::FieldIO& io) {
    io("MapConfig", _mapConfig);
    io("UsesDepthTexture", _usesDepthTexture);
    io("_sceneBlobShadowsRenderers", _sceneBlobShadowsRenderers);
}

}  // namespace Pellow
