#pragma once
#include "character/LevelRules.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class LevelTarget;

// Where the figure stands at the start of every attempt; names the first aim point of the level's
// target chain and may ask the game camera for extra height.
class PlayerStart : public vb::Component {
public:
    ::Pellow::LevelTarget* LevelTarget() const { return _levelTarget.get(); }
    void SetLevelTarget(::Pellow::LevelTarget* target);
    ::Pellow::FacingDirection FlipDirection() const { return _flipDirection; }
    bool NeedsAddedCameraElevation() const { return _needsAddedCameraElevation; }
    float AddedCameraElevation() const { return _addedCameraElevation; }

    // Turns the start to face its target horizontally; a target straight above keeps the current facing.
    void FaceTowardsTarget();

    void Serialize(vb::FieldIO& io) override;

private:
    vb::Ref<::Pellow::LevelTarget> _levelTarget;
    ::Pellow::FacingDirection _flipDirection = ::Pellow::FacingDirection::Forwards;
    bool _needsAddedCameraElevation = false;
    float _addedCameraElevation = 10.0f;
};

}  // namespace Pellow
