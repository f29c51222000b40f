#pragma once
#include <string>

#include "character/InjuryType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace vb {
class ConfigurableJoint;
class Transform;
}  // namespace vb

namespace Pellow {

class CharacterOutfit;
class CharacterProps;

// The figure that wears a rig.
//
// TO BE COMPLETED with the figure's play (lean, jump, flight, mechanics, death, dunk): this class holds
// only what the rig, the outfit swap, the held props and the ground movement read and call. The state
// below is set by the figure's own operations once they exist; until then tools and tests set it
// through the setters. The game-state questions (in progress, level complete) are the game
// controller's; the figure forwards them so that the rig needs no other service.
class Character : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    // Scene references; each falls back to the figure's own node when unset.
    vb::Transform* Rotator() const;
    vb::Transform* AxisHelperY() const;
    vb::Transform* AxisHelperYFuture() const;
    void SetRotator(vb::Transform* t) { _rotator = t; }
    void SetAxisHelperY(vb::Transform* t) { _axisHelperY = t; }
    void SetAxisHelperYFuture(vb::Transform* t) { _axisHelperYFuture = t; }
    // The two hand joints that hold the hoop rim (configurable joints on the figure's scene objects).
    vb::ConfigurableJoint* LeftHandJoint() const { return _leftHandJoint.get(); }
    vb::ConfigurableJoint* RightHandJoint() const { return _rightHandJoint.get(); }
    void SetHandJoints(vb::ConfigurableJoint* left, vb::ConfigurableJoint* right);

    // The outfit on this object and the props below it.
    CharacterOutfit* Outfit() const;
    CharacterProps* Props() const;

    // Per-attempt state.
    bool Alive() const { return _alive; }
    bool Jumped() const { return _jumped; }
    bool Landed() const { return _landed; }
    bool LevelComplete() const { return _levelComplete; }
    bool IsApproachingVessel() const { return _isApproachingVessel; }
    // Game seconds since the jump; very large before the first jump.
    float TimeSinceJump() const;
    // Blend between the hands' motion for a dropped prop (0 left, 1 right).
    float LeftRightHandT() const { return _leftRightHandT; }
    float DistanceToLandingSpotFlat() const { return _distanceToLandingSpotFlat; }

    void SetAlive(bool alive) { _alive = alive; }
    // Marks the jump at the current game time (or clears it).
    void SetJumped(bool jumped);
    void SetLanded(bool landed) { _landed = landed; }
    void SetLevelComplete(bool complete) { _levelComplete = complete; }
    void SetApproachingVessel(bool approaching) { _isApproachingVessel = approaching; }
    void SetLeftRightHandT(float t) { _leftRightHandT = t; }
    void SetDistanceToLandingSpotFlat(float d) { _distanceToLandingSpotFlat = d; }

    // Game state as the game controller reports it.
    virtual bool IsGameInProgress() const { return _gameInProgress; }
    virtual bool IsLevelComplete() const { return _gameLevelComplete; }
    void SetGameState(bool inProgress, bool levelComplete) {
        _gameInProgress = inProgress;
        _gameLevelComplete = levelComplete;
    }

    // Operations the rig calls. The bodies here are the least the rig relies on.
    virtual void Kill(InjuryType type, float delay);
    virtual void ReachedEndOfSlide() {}
    // The movement axis turns to `rotation` (and the future axis to `future` when given), eased.
    virtual void ChangeAxis(const vb::Quaternion& rotation, const vb::Quaternion* future, float easeSpeed,
                            float futureEaseSpeed);

    InjuryType lastInjury() const { return _lastInjury; }

private:
    vb::Ref<vb::Transform> _rotator;
    vb::Ref<vb::Transform> _axisHelperY;
    vb::Ref<vb::Transform> _axisHelperYFuture;
    vb::Ref<vb::ConfigurableJoint> _leftHandJoint;
    vb::Ref<vb::ConfigurableJoint> _rightHandJoint;

    bool _alive = true;
    bool _jumped = false;
    float _jumpTime = 0;
    bool _landed = false;
    bool _levelComplete = false;
    bool _isApproachingVessel = false;
    float _leftRightHandT = 0.5f;
    float _distanceToLandingSpotFlat = 0;
    bool _gameInProgress = false;
    bool _gameLevelComplete = false;
    InjuryType _lastInjury = InjuryType::None;
};

}  // namespace Pellow
