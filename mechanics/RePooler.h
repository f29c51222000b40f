#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Pellow {

// On a pooled projectile: after its lifetime it shrinks away and is deactivated; whenever it is
// deactivated it goes back to the pool at once.
class RePooler : public vb::Component {
public:
    static constexpr float cShrinkDuration = 0.5f;

    // Starts the countdown of `seconds`, then the shrink (any earlier countdown is dropped).
    void RePool(float seconds);
    void OnDisable() override;

private:
    vb::Routine ShrinkRoutine(float seconds);
    vb::RoutineHandle _routine;
};

}  // namespace Pellow
