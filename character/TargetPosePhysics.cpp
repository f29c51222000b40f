/*
 * Drives a sphere rigidbody and makes the animated model follow it. Init creates the body and puts
 * it at rest, EnablePhysics sets it going with a given velocity, and Reset returns it to rest.
 * While it is active, FixedUpdate damps the rise, Update copies the position to the animator's
 * container and damps the slide, and ApplyRootMotion adds the animation's own movement. Init must
 * come before the damping and root motion calls, which use the body unchecked.
 */
#include "character/TargetPosePhysics.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/config/ConfigFinder.h"

namespace Pellow {

VB_COMPONENT(TargetPosePhysics);

void TargetPosePhysics::Init(vb::Transform* animatorContainer, vb::ClipPlayer* clipPlayer) {
    // A later Init keeps the first body, container and clip player and ignores its arguments; it
    // only sets the sphere's centre again.
    if (!_rigidBody) {
        _rigidBody = gameObject()->AddComponent<vb::Rigidbody>();
        _sphereCollider = gameObject()->AddComponent<vb::SphereCollider>();
        _sphereCollider->SetRadius(kRadius);
        ConfigFinder* configs = ConfigFinder::Instance();
        PlayerConfig* player = configs ? configs->PlayerConfig() : nullptr;
        if (player && !player->TargetPosePhysicMaterial.empty())
            _sphereCollider->SetSharedMaterial(vb::AssetDatabase::Load<vb::PhysicMaterial>(player->TargetPosePhysicMaterial));
        _debugConfig = configs ? configs->DebugConfig() : nullptr;
        _clipPlayer = clipPlayer;
        _animatorContainer = animatorContainer;
        // Set before Reset, which returns at once while this is false.
        _initiated = true;
        Reset();
    }
    // The sphere rests on the object's origin.
    _sphereCollider->SetCenter({0, _sphereCollider->radius(), 0});
    _initiated = true;
}

void TargetPosePhysics::Reset() {
    if (!_initiated) return;
    _rigidBody->SetDetectCollisions(false);
    _rigidBody->SetIsKinematic(true);
    _rigidBody->SetAngularDrag(0.5f);
    _rigidBody->SetFreezeRotation(true);
    _sphereCollider->SetEnabled(false);
    _verticalDampingLeft = 0;
}

void TargetPosePhysics::ForgetLastAttempt() {
    if (!_initiated) return;
    Reset();
    _rigidBody->SetVelocity(vb::Vector3::zero());
    _rigidBody->SetAngularVelocity(vb::Vector3::zero());
    _timeActivated = 0;
}

void TargetPosePhysics::EnablePhysics(const vb::Vector3& velocity) {
    if (!_initiated) {
        vb::Log::Error("Cant enable physics on TargetPose as its not initiated");
        return;
    }
    _timeActivated = vb::Time::exactTime();
    _rigidBody->SetIsKinematic(false);
    _rigidBody->SetDetectCollisions(true);
    _rigidBody->SetVelocity(velocity);
    _sphereCollider->SetEnabled(true);
    // Counts seconds, not steps: with steps of 0.02 s the 2 s last about 100 steps.
    _verticalDampingLeft = kVerticalDampingTime;
}

// Collision detection doubles as the active flag: of the methods here, only EnablePhysics turns it
// on and only Reset turns it off.
bool TargetPosePhysics::PhysicsActive() const { return _rigidBody && _rigidBody->detectCollisions(); }

float TargetPosePhysics::TimeSinceActivated() const { return static_cast<float>(vb::Time::exactTime() - _timeActivated); }

void TargetPosePhysics::VelocityDamping(const vb::Vector3& damping) {
    // Damping is the share of speed lost per axis in one call: 0.1 turns 5 into 4.5, and 0 leaves
    // the axis unchanged.
    _rigidBody->SetVelocity(vb::Vector3::Scale(_rigidBody->velocity(), vb::Vector3::one() - damping));
}

void TargetPosePhysics::FixedUpdate() {
    // The upward speed bleeds off step by step for the first seconds, so the landing bounce dies out;
    // a falling sphere is left to fall.
    if (_verticalDampingLeft <= 0 || !PhysicsActive()) return;
    _verticalDampingLeft -= vb::Time::fixedDeltaTime();
    if (_rigidBody->velocity().y >= 0) VelocityDamping({0, 0.1f, 0});
}

void TargetPosePhysics::Update() {
    if (!PhysicsActive()) return;
    if (_animatorContainer) _animatorContainer->SetPosition(transform()->position());
    VelocityDamping({0.1f, 0, 0.1f});
}

void TargetPosePhysics::ApplyRootMotion(const vb::Vector3& deltaPosition, const vb::Quaternion& deltaRotation) {
    // Exactly one second is still too early.
    if (!(TimeSinceActivated() > kRootMotionDelay)) return;
    _rigidBody->MovePosition(_rigidBody->position() + deltaPosition);
    _rigidBody->MoveRotation(_rigidBody->rotation() * deltaRotation);
}

}  // namespace Pellow
