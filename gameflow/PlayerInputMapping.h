#pragma once
#include "engine/core/EnumNames.h"

namespace Pellow {

// What the player's hold asks of the figure in one frame.
enum class PlayerAction { None, TapToJump, StartLeaning, Jump, Flip, Release, VesselInputDown, VesselInputUp };
VB_ENUM_NAMES(PlayerAction, {PlayerAction::None, "None"}, {PlayerAction::TapToJump, "TapToJump"},
              {PlayerAction::StartLeaning, "StartLeaning"}, {PlayerAction::Jump, "Jump"}, {PlayerAction::Flip, "Flip"},
              {PlayerAction::Release, "Release"}, {PlayerAction::VesselInputDown, "VesselInputDown"},
              {PlayerAction::VesselInputUp, "VesselInputUp"})

// The one-finger rule: a hold on the ground leans and launches the figure (by a tap, or by a release
// after leaning), a hold in the air tucks it into flips. Kept apart from the controller so that the rule
// reads as one table.
class PlayerInputMapping {
public:
    // Game seconds after the jump before a hold may tuck: the launch needs the stretched body.
    static constexpr float cMinTimeBeforeTuck = 0.1f;

    struct State {
        bool tapToJump = true;        // the game's jump configuration
        bool attemptRunning = false;  // an attempt in progress and the level not complete
        bool testLevel = false;       // a level that takes no launch input
        bool holding = false;
        bool jumped = false;
        bool leaning = false;
        bool alive = true;
        bool landed = false;
        float timeSinceJump = 0;
        bool onVessel = false;
    };

    static PlayerAction Decide(const State& s);
};

}  // namespace Pellow
