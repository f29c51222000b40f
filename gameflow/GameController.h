#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gameflow/Wormhole.h"

namespace Pellow {

// The game's flow between levels. Registered as a service while it lives.
class GameController : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Once per start-up, after the main scene has loaded.
    void Init();
    // Begins play in the current level at once, without a menu.
    void SkipRightToLevel();

    // Raised so that every level object takes its start state.
    vb::Event<> OnResetGame;

    ::Pellow::Wormhole* Wormhole() const { return _wormhole.get(); }
    void SetWormhole(::Pellow::Wormhole* wormhole) { _wormhole = wormhole; }

    bool initialised() const { return _initialised; }
    bool playing() const { return _playing; }

private:
    vb::Ref<::Pellow::Wormhole> _wormhole;
    bool _initialised = false;
    bool _playing = false;
};

}  // namespace Pellow
