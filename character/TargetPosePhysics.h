#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {
class ClipPlayer;
class Rigidbody;
class SphereCollider;
class Transform;
}  // namespace vb

namespace Pellow {

class DebugConfig;

// The small sphere body that carries the animated pose after a landing: it takes the ragdoll's
// momentum, slides and slows down, and the landing clip's root motion moves it once the first second is
// over. At rest it is kinematic, touches nothing and its collider is off.
class TargetPosePhysics : public vb::Component {
public:
    // The vertical damping runs for this long after activation.
    static constexpr float kVerticalDampingTime = 2.0f;
    // Root motion is taken only after this long.
    static constexpr float kRootMotionDelay = 1.0f;
    static constexpr float kRadius = 0.5f;

    void Init(vb::Transform* animatorContainer, vb::ClipPlayer* clipPlayer);
    void Reset();
    // Reset, and no speed or activation time left from earlier flights (a level's first attempt).
    void ForgetLastAttempt();
    void EnablePhysics(const vb::Vector3& velocity);
    void ApplyRootMotion(const vb::Vector3& deltaPosition, const vb::Quaternion& deltaRotation);
    void VelocityDamping(const vb::Vector3& damping);

    void Update() override;
    void FixedUpdate() override;

    bool PhysicsActive() const;
    float TimeSinceActivated() const;
    bool initiated() const { return _initiated; }
    vb::Rigidbody* rigidbody() const { return _rigidBody.get(); }
    vb::SphereCollider* sphereCollider() const { return _sphereCollider.get(); }

private:
    double _timeActivated = 0;
    vb::Ref<vb::Rigidbody> _rigidBody;
    vb::Ref<vb::SphereCollider> _sphereCollider;
    vb::Ref<vb::ClipPlayer> _clipPlayer;
    vb::Ref<vb::Transform> _animatorContainer;
    bool _initiated = false;
    DebugConfig* _debugConfig = nullptr;
    // Physics steps left in the vertical damping after activation.
    float _verticalDampingLeft = 0;
};

}  // namespace Pellow
