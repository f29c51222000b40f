#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vb {
class Rigidbody;
}

namespace Pellow {

class Character;
class PlayerConfig;

// Moves a figure's body over the ground with velocities each physics step. Outside play (no game in
// progress, the figure dead or its level complete) it only damps the body.
class CharacterMovement : public vb::Component {
public:
    void Awake() override;
    // x sideways, y forward.
    virtual void MoveInDirection(const vb::Vector2& /*direction*/) {}
    void PositionDamping(const vb::Vector3& damping);

    vb::Vector3 DesiredForward() const { return _desiredForward; }
    vb::Vector3 Forward() const { return _forward; }
    vb::Vector3 Right() const { return _right; }

protected:
    bool InPlay() const;
    // What a step does outside play.
    void IdleStep();

    vb::Vector3 _desiredForward{0, 0, 1};
    vb::Vector3 _forward{0, 0, 1};
    vb::Vector3 _right{1, 0, 0};
    vb::Ref<Character> _character;
    PlayerConfig* _playerConfig = nullptr;
    vb::Ref<vb::Rigidbody> _rigidBody;
};

}  // namespace Pellow
