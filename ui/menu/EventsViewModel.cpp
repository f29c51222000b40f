/*
 * Looks up the game controller through the service locator when the page starts and keeps a
 * reference to it.
 */
#include "ui/menu/EventsViewModel.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"

namespace Pellow {

VB_COMPONENT(EventsViewModel);

void EventsViewModel::Start() {
    ViewModel::Awake();
    _gameController = ServiceLocator::Service<GameController>::Get();
}

}  // namespace Pellow
