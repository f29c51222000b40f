/*
 * Keeps a goal's completion flag in step with game resets by subscribing while the component is
 * enabled.
 */
#include "gameflow/LevelGoal.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"

namespace Pellow {

VB_COMPONENT(LevelGoal);

void LevelGoal::Awake() {
    _gameController = ServiceLocator::Service<GameController>::Get();
    _initialPosition = transform()->position();
}

void LevelGoal::OnEnable() {
    // Tries again in case the service was not yet registered during Awake.
    if (!_gameController) _gameController = ServiceLocator::Service<GameController>::Get();
    if (_gameController) _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { OnReset(); });
}

// A disabled goal hears no resets, so its flag stays as it was.
void LevelGoal::OnDisable() {
    if (_gameController && _resetSubscription) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
    _resetSubscription = 0;
}

void LevelGoal::Serialize(vb::FieldIO& io) { io("IsComplete", _isComplete); }

}  // namespace Pellow
