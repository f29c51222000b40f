/*
 * Checks the mapping from a snapshot of input and figure state to one player action, and the range
 * check on stored selection indices. Two small builders make the snapshots, one for a figure on
 * the ground and one for a figure in the air, and the tests then override single fields where a
 * rule needs it. Decide is called directly on these snapshots with no scene or engine step, so an
 * expectation rests on the fields of its State.
 */
#include <gtest/gtest.h>

#include "gameflow/PlayerInputMapping.h"
#include "gameflow/PlayerController.h"

namespace Pellow::test {

namespace {
// Leaves jumped at its default, which is what makes this a ground state. attemptRunning is set
// because a hold gives None without it.
PlayerInputMapping::State Ground(bool tap, bool hold, bool leaning) {
    PlayerInputMapping::State s;
    s.tapToJump = tap;
    s.attemptRunning = true;
    s.holding = hold;
    s.leaning = leaning;
    return s;
}
// The default t of 0.5 s lies well past the first 0.1 s after a jump, in which a hold still counts
// as no hold.
PlayerInputMapping::State Air(bool hold, bool alive, bool landed, float t = 0.5f, bool vessel = false) {
    PlayerInputMapping::State s;
    s.attemptRunning = true;
    s.jumped = true;
    s.holding = hold;
    s.alive = alive;
    s.landed = landed;
    s.timeSinceJump = t;
    s.onVessel = vessel;
    return s;
}
}  // namespace

TEST(PlayerInputMappingTest, ConfigurationHoldAndFigureStateTable) {
    struct Case {
        const char* name;
        PlayerInputMapping::State state;
        PlayerAction expected;
    };
    const Case cases[] = {
        // Tap-to-jump on the ground: a hold starts the lean that jumps by itself, once.
        {"tap, hold, standing", Ground(true, true, false), PlayerAction::TapToJump},
        {"tap, hold through the lean", Ground(true, true, true), PlayerAction::None},
        {"tap, release during the lean", Ground(true, false, true), PlayerAction::None},
        {"tap, no hold", Ground(true, false, false), PlayerAction::None},
        // Lean-to-jump: hold leans, release jumps.
        {"lean, hold, standing", Ground(false, true, false), PlayerAction::StartLeaning},
        {"lean, hold while leaning", Ground(false, true, true), PlayerAction::None},
        {"lean, release while leaning", Ground(false, false, true), PlayerAction::Jump},
        {"lean, release before any lean", Ground(false, false, false), PlayerAction::None},
        // In the air, both configurations.
        {"air, hold", Air(true, true, false), PlayerAction::Flip},
        {"air, no hold", Air(false, true, false), PlayerAction::Release},
        {"air, hold within 0.1 s of the jump", Air(true, true, false, 0.05f), PlayerAction::Release},
        {"air, hold at 0.1 s", Air(true, true, false, 0.1f), PlayerAction::Flip},
        {"air, hold, dead", Air(true, false, false), PlayerAction::None},
        {"air, no hold, dead", Air(false, false, false), PlayerAction::None},
        {"air, hold, landed", Air(true, true, true), PlayerAction::None},
        {"vessel, hold", Air(true, true, false, 0.5f, true), PlayerAction::VesselInputDown},
        {"vessel, no hold", Air(false, true, false, 0.5f, true), PlayerAction::VesselInputUp},
        {"vessel, hold within 0.1 s", Air(true, true, false, 0.05f, true), PlayerAction::VesselInputUp},
    };
    for (const Case& c : cases) {
        // Puts the row's name into a failure message, since the rows share the same EXPECT lines.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlayerInputMapping::Decide(c.state), c.expected);
        // The lean-to-jump setting changes nothing in the air.
        if (c.state.jumped) {
            // Works on a copy because the rows are const. An air row is thus decided twice: "air,
            // hold" must give Flip with tapToJump on and off.
            PlayerInputMapping::State other = c.state;
            other.tapToJump = !other.tapToJump;
            EXPECT_EQ(PlayerInputMapping::Decide(other), c.expected);
        }
    }
}

TEST(PlayerInputMappingTest, NoInputOutsideAnAttemptAndNoLaunchOnATestLevel) {
    for (bool tap : {true, false}) {
        // In a running attempt this standing hold would give TapToJump or StartLeaning, so the
        // None below comes from attemptRunning alone.
        PlayerInputMapping::State s = Ground(tap, true, false);
        s.attemptRunning = false;  // before the begin, after the win or a failure
        EXPECT_EQ(PlayerInputMapping::Decide(s), PlayerAction::None);
        s = Ground(tap, !tap, !tap);
        s.testLevel = true;
        EXPECT_EQ(PlayerInputMapping::Decide(s), PlayerAction::None);
    }
    // A figure already in flight on a test level still tucks and releases.
    PlayerInputMapping::State s = Air(true, true, false);
    s.testLevel = true;
    EXPECT_EQ(PlayerInputMapping::Decide(s), PlayerAction::Flip);
    s.holding = false;
    EXPECT_EQ(PlayerInputMapping::Decide(s), PlayerAction::Release);
}

// Stored selections past the end of their list (an older content version) fall back to the first.
TEST(PlayerInputMappingTest, StoredSelectionIndicesAreRangeChecked) {
    // Index 2 is the last of three entries and is kept, while 3 is one past the end and becomes 0.
    // An empty list has no first entry to fall back to, so even index 0 gives -1, which a caller
    // must not use as an index.
    EXPECT_EQ(PlayerController::ValidIndex(2, 3, "ball"), 2);
    EXPECT_EQ(PlayerController::ValidIndex(3, 3, "ball"), 0);
    EXPECT_EQ(PlayerController::ValidIndex(-1, 3, "ball"), 0);
    EXPECT_EQ(PlayerController::ValidIndex(0, 0, "ball"), -1);
}

}  // namespace Pellow::test
