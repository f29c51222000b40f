#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace Pellow {

// What the sound controller reads of the game in play: the game controller, player character, level
// controller and the active level, as one view. The game controller hands its view to Init.
class ISoundGameContext {
public:
    virtual ~ISoundGameContext() = default;
    virtual bool IsGameInProgress() const = 0;
    virtual bool IsLevelComplete() const = 0;
    virtual bool CharacterIsAlive() const = 0;
    virtual bool CharacterHasJumped() const = 0;
    virtual bool CharacterHasDunked() const = 0;
    virtual bool CharacterIsInWormhole() const = 0;
    virtual vb::Vector3 PelvisPosition() const = 0;
    virtual float PelvisVerticalVelocity() const = 0;
    // The active map's scene name, empty without an active map.
    virtual std::string ActiveMapSceneName() const = 0;
    virtual int ActiveMapLevelIndex() const = 0;
    virtual int ActiveLevelGoalCount() const = 0;
    // The active level's boombox prop.
    virtual bool HasBoombox() const = 0;
    virtual bool BoomboxFadesOnJump() const = 0;
    virtual void SetBoomboxBooming(bool on) = 0;
    // Whether the active level asks for an award to unlock the next, and whether it has it.
    virtual bool LevelHasRequiredAward() const = 0;
    virtual bool LevelRequiredAwardMet() const = 0;
    // Raised when an attempt begins (nothing: the game has no such event to offer).
    virtual vb::Event<>* GameBeginEvent() { return nullptr; }
};

}  // namespace Pellow
