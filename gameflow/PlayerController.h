#pragma once
#include "engine/core/Component.h"

namespace Pellow {

// The player's figure and its equipment. Registered as a service while it lives.
class PlayerController : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // After the online step of the start-up: sets the figure up as the player's.
    void PostTryEnableOnlineMode();
    bool setUpForPlayer() const { return _setUp; }

private:
    bool _setUp = false;
};

}  // namespace Pellow
