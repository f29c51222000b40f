#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btCompoundShape;

namespace vb {

class Collider;

// How AddForce and AddTorque treat their argument.
enum class ForceMode {
    Force = 0,           // N, applied over the next step: dv = F / m * dt
    Acceleration = 5,    // m/s², over the next step, mass ignored: dv = a * dt
    Impulse = 1,         // N·s, at once: dv = J / m
    VelocityChange = 2,  // m/s, at once, mass ignored
};
VB_ENUM_NAMES(ForceMode, {ForceMode::Force, "Force"}, {ForceMode::Acceleration, "Acceleration"},
              {ForceMode::Impulse, "Impulse"}, {ForceMode::VelocityChange, "VelocityChange"})

// Per-axis freezes, in world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
VB_ENUM_NAMES(RigidbodyConstraints, {RigidbodyConstraints::None, "None"},
              {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
              {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
              {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
              {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
              {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
              {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
              {RigidbodyConstraints::FreezePosition, "FreezePosition"},
              {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
              {RigidbodyConstraints::FreezeAll, "FreezeAll"})
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
inline bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Swept collision for fast bodies. Discrete: none. The continuous modes sweep a sphere inside the body's
// shape whenever it moves more than half its size in a step.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };
VB_ENUM_NAMES(CollisionDetectionMode, {CollisionDetectionMode::Discrete, "Discrete"},
              {CollisionDetectionMode::Continuous, "Continuous"},
              {CollisionDetectionMode::ContinuousDynamic, "ContinuousDynamic"},
              {CollisionDetectionMode::ContinuousSpeculative, "ContinuousSpeculative"})

// A simulated body. Its shape is every enabled collider on its object and on descendants that have no
// Rigidbody of their own. Dynamic bodies write their pose to the transform after each step; kinematic
// bodies follow their transform (or MovePosition/MoveRotation) and push dynamic ones.
// Angular values are radians and radians per second; positions are world space.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void SetMass(float mass);
    // Linear drag: each step v *= 1 / (1 + drag * dt).
    float drag() const { return _drag; }
    void SetDrag(float drag);
    // The same rule for the angular velocity (default 0.05).
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    // Off: the body touches nothing and raises no contact or trigger events.
    bool detectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);
    CollisionDetectionMode collisionDetectionMode() const { return _collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    bool freezeRotation() const { return HasFlag(_constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Longest angular velocity the body keeps (default 7 rad/s).
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float w);
    // Velocity of the body's material at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    // Centre of mass in the object's frame: from the colliders (uniform density) unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Diagonal inertia (kg·m²) in the frame inertiaTensorRotation gives; from the colliders unless set.
    Vector3 inertiaTensor() const;
    Quaternion inertiaTensorRotation() const;
    void SetInertiaTensor(const Vector3& diagonal);
    void ResetInertiaTensor();

    // Mass-normalised kinetic energy (J/kg) below which the body may fall asleep; 0: never sleeps.
    float sleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold);
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    // The body's pose (the transform's after the last step).
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& r);
    // Kinematic: reach this pose at the next step (pushing what is in the way). Dynamic: teleport.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& r);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to 0 at `radius` (radius 0: no fall-off), applied
    // at the body's closest point; `upwardsModifier` lowers the explosion centre by that much.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // The colliders that make up the body now (after the last rebuild).
    const std::vector<Collider*>& colliders() const { return _colliders; }
    // The Bullet body, for the puppet and benchmarks; nothing until the first step or query built it.
    btRigidBody* bulletBody() const { return _bt.get(); }

    bool CanBeDisabled() const override { return false; }
    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Physics;
    friend class Joint;
    friend class ConfigurableJoint;
    void Apply(const Vector3& linear, const Vector3* atPoint, const Vector3& angular, ForceMode mode);
    void PushSettings();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _detectCollisions = true;
    CollisionDetectionMode _collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    float _maxAngularVelocity = 7.0f;
    float _sleepThreshold = 0.005f;
    Vector3 _velocity;          // kept while there is no Bullet body
    Vector3 _angularVelocity;
    bool _customCenterOfMass = false;
    Vector3 _centerOfMass;      // object frame
    bool _customInertia = false;
    Vector3 _inertia = Vector3::one();
    Quaternion _inertiaRotation;

    // Physics world state.
    bool _registered = false;
    bool _dirty = true;             // compound or mass to rebuild
    std::unique_ptr<btRigidBody> _bt;
    std::unique_ptr<btCompoundShape> _compound;
    std::vector<Collider*> _colliders;
    Vector3 _comOffset;             // body frame origin in the object's frame (unscaled)
    Quaternion _comRotation;        // principal axes in the object's frame
    uint64_t _transformVersion = ~0ull;
    bool _hasMoveTarget = false;
    Vector3 _movePosition;
    Quaternion _moveRotation;
    bool _moveRotationSet = false;
    bool _inWorld = false;
    bool _builtKinematic = false;
    bool _builtDetect = true;
    uint32_t _layerBits = 0;
    Vector3 _preStepVelocity;       // for relative velocity at contact enter
    Vector3 _preStepAngular;
    int64_t _order = 0;
    int _depth = 0;                 // hierarchy depth, parents write their pose first
};

}  // namespace vb
