/*
 * Sets up the Store page when it starts and keeps a reference to the game controller.
 */
#include "ui/menu/StoreViewModel.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"

namespace Pellow {

VB_COMPONENT(StoreViewModel);

void StoreViewModel::Start() {
    ViewModel::Awake();
    _gameController = ServiceLocator::Service<GameController>::Get();
}

}  // namespace Pellow
