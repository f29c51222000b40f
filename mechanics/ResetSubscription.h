#pragma once
#include <functional>

#include "engine/core/Ref.h"

namespace vb {
class Object;
}

namespace Pellow {

class GameController;

// A level object's hold on the game controller's reset event: taken when the object is enabled, given
// back when it is disabled (if the controller still lives).
class ResetSubscription {
public:
    // Subscribes `handler` (owned by `owner`) when a game controller exists; false otherwise.
    bool Subscribe(vb::Object* owner, std::function<void()> handler);
    void Unsubscribe();
    bool subscribed() const { return _id != 0; }

private:
    vb::Ref<GameController> _controller;
    int _id = 0;
};

}  // namespace Pellow
