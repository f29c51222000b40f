#include "gameflow/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "gameflow/Wormhole.h"
#include "rendering/cameras/MainCameraController.h"

namespace Pellow {

VB_COMPONENT(GameController);

using ServiceLocator::Service;

void GameController::Awake() { Service<GameController>::Register(this); }

void GameController::OnDestroy() { Service<GameController>::Unregister(this, true); }

void GameController::Init() { _initialised = true; }

MainCameraController* GameController::CameraController() const { return _cameraController.get(); }

void GameController::SetCameraController(MainCameraController* controller) { _cameraController = controller; }

void GameController::SkipRightToLevel() {
    _playing = true;
    vb::Log::Info("[GameController] Skipping right to the level");
}

void GameController::LevelComplete() {
    if (!_playing || _isLevelComplete) return;
    _isLevelComplete = true;
}

void GameController::FailedLevel() {
    if (!_playing || _isLevelComplete) return;
    _playing = false;
}

}  // namespace Pellow
