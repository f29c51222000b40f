#include "gameflow/PlayerInputMapping.h"

namespace Pellow {

PlayerAction PlayerInputMapping::Decide(const State& s) {
    if (!s.attemptRunning) return PlayerAction::None;
    if (!s.jumped) {
        if (s.testLevel) return PlayerAction::None;
        if (s.tapToJump) {
            // The tap starts a lean that jumps by itself; holding on through it changes nothing.
            return s.holding && !s.leaning ? PlayerAction::TapToJump : PlayerAction::None;
        }
        if (s.holding && !s.leaning) return PlayerAction::StartLeaning;
        if (!s.holding && s.leaning) return PlayerAction::Jump;
        return PlayerAction::None;
    }
    if (!s.alive || s.landed) return PlayerAction::None;
    if (s.timeSinceJump >= cMinTimeBeforeTuck && s.holding)
        return s.onVessel ? PlayerAction::VesselInputDown : PlayerAction::Flip;
    return s.onVessel ? PlayerAction::VesselInputUp : PlayerAction::Release;
}

}  // namespace Pellow
