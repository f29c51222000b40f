#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Pellow {

class GameController;

// One objective of a level, completed by a mechanic (a smashed or sliced object). The level is won
// when all of its goals are complete; every reset of the game makes them incomplete again.
class LevelGoal : public vb::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsComplete() const { return _isComplete; }
    // Where the goal stood when created (world space).
    const vb::Vector3& InitialPosition() const { return _initialPosition; }

    void SetComplete() { _isComplete = true; }
    void OnReset() { _isComplete = false; }

    void Serialize(vb::FieldIO& io) override;

private:
    bool _isComplete = false;
    vb::Vector3 _initialPosition;
    vb::Ref<GameController> _gameController;
    int _resetSubscription = 0;
};

}  // namespace Pellow
