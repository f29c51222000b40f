/*
 * Keeps at most one subscription to the reset event, remembering both the controller and the id
 * needed to end it.
 */
#include "mechanics/ResetSubscription.h"

#include "foundation/services/Service.h"
#include "gameflow/GameController.h"

namespace Pellow {

bool ResetSubscription::Subscribe(vb::Object* owner, std::function<void()> handler) {
    // Any earlier subscription goes first, so subscribing twice does not run a handler twice per
    // reset.
    Unsubscribe();
    GameController* game = ServiceLocator::Service<GameController>::Get();
    if (!game) return false;
    _controller = game;
    _id = game->OnResetGame.Subscribe(owner, std::move(handler));
    return true;
}

void ResetSubscription::Unsubscribe() {
    if (GameController* game = _controller.get(); game && _id) game->OnResetGame.Unsubscribe(_id);
    _controller = nullptr;
    _id = 0;
}

}  // namespace Pellow
