/*
 * Holds a body's settings and passes them to its Bullet body, converting between the object's pose
 * and Bullet's centre-of-mass pose on the way. Changes to mass, centre of mass or inertia mark the
 * body for a rebuild by PhysicsWorld, kinematic and detection switches refresh its filter, and
 * gravity, freezes, sleep and sweep settings go straight to the live body through PushSettings.
 * The Bullet body can be missing, so the getters fall back to stored fields or the transform.
 * Forces, torques and explosions all end in Apply, which syncs the world first when there is no
 * body yet. Enabling registers the component with the world; disabling or destroying it
 * unregisters it.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace vb {

VB_COMPONENT(Rigidbody);

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Instance() rather than Get(), so that destroying a body after shutdown does not make a new
    // world.
    if (_registered)
        if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

void Rigidbody::SetMass(float mass) {
    // The floor keeps the inverse mass finite; zero, negative and NaN masses all end up as 1e-7.
    _mass = mass > 1e-7f ? mass : 1e-7f;
    if (_registered) PhysicsWorld::Get().MarkBodyDirty(this);
}

// Neither drag goes to Bullet: the world reads these fields when it applies drag after simulating,
// so a change needs no push or rebuild.
void Rigidbody::SetDrag(float drag) { _drag = drag > 0 ? drag : 0; }
void Rigidbody::SetAngularDrag(float drag) { _angularDrag = drag > 0 ? drag : 0; }

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    PushSettings();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (_registered) PhysicsWorld::Get().RefreshBodyFilter(this);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (_detectCollisions == detect) return;
    _detectCollisions = detect;
    if (_registered) PhysicsWorld::Get().RefreshBodyFilter(this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _collisionDetectionMode = mode;
    PushSettings();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    PushSettings();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Clears all three rotation bits before setting them, so position freezes survive. With
    // FreezePositionX and FreezeRotationX (2 + 16 = 18), freezing gives 114 and unfreezing gives
    // 2.
    int bits = static_cast<int>(_constraints) & ~static_cast<int>(RigidbodyConstraints::FreezeRotation);
    if (freeze) bits |= static_cast<int>(RigidbodyConstraints::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints>(bits));
}

// Copies the settings that need no rebuild to the live body. Without a body it does nothing, and
// the values wait in their fields.
void Rigidbody::PushSettings() {
    if (!_bt) return;
    PhysicsWorld* w = PhysicsWorld::Instance();
    btVector3 g = w ? ToBt(w->gravity()) : btVector3(0, -9.81f, 0);
    // The flag stops Bullet from putting the world's gravity back on this body when the body is
    // added or the world's gravity changes; setting zero gravity alone would not last.
    int flags = _bt->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!_useGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
    _bt->setFlags(flags);
    _bt->setGravity(_useGravity ? g : btVector3(0, 0, 0));
    // Bullet multiplies velocity changes by these factors per world axis, so 0 blocks an axis and
    // 1 leaves it free.
    auto free = [this](RigidbodyConstraints f) { return HasFlag(_constraints, f) ? 0.0f : 1.0f; };
    _bt->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    _bt->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    if (!_isKinematic) {
        if (_sleepThreshold <= 0) {
            _bt->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            // setActivationState refuses to leave DISABLE_DEACTIVATION, so the state has to be
            // forced once sleeping is allowed again.
            if (_bt->getActivationState() == DISABLE_DEACTIVATION) _bt->forceActivationState(ACTIVE_TAG);
            // Energy e = v²/2 per kilogram: the speed below which the body counts as resting.
            float speed = std::sqrt(2.0f * _sleepThreshold);
            // The default threshold 0.005 gives sqrt(0.01) = 0.1 m/s, and twice that, 0.2 rad/s,
            // for rotation.
            _bt->setSleepingThresholds(speed, speed * 2.0f);
        }
    }
    if (_collisionDetectionMode == CollisionDetectionMode::Discrete) {
        // A motion threshold of 0 switches Bullet's sweep off.
        _bt->setCcdMotionThreshold(0);
        _bt->setCcdSweptSphereRadius(0);
    } else {
        // Sweep once the body moves more than half its thinnest size in a step.
        btVector3 lo, hi;
        _bt->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        // Half extents of 0.5, 0.1 and 0.5 give a threshold of 0.1 and a sphere of radius 0.08,
        // which stays inside the shape. The 0.001 floor keeps a flat shape from reaching 0, which
        // would turn the sweep off.
        float thin = std::fmax(0.001f, std::fmin(half.x(), std::fmin(half.y(), half.z())));
        _bt->setCcdMotionThreshold(thin);
        _bt->setCcdSweptSphereRadius(thin * 0.8f);
    }
}

Vector3 Rigidbody::velocity() const { return _bt ? FromBt(_bt->getLinearVelocity()) : _velocity; }

void Rigidbody::SetVelocity(const Vector3& v) {
    _velocity = v;
    // A kinematic body only stores the value, since its motion comes from its transform or move
    // target. Setting zero does not wake a sleeping body.
    if (_bt && !_isKinematic) {
        _bt->setLinearVelocity(ToBt(v));
        if (v.sqrMagnitude() > 0) _bt->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const { return _bt ? FromBt(_bt->getAngularVelocity()) : _angularVelocity; }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    // Limits the length and keeps the axis: 10 rad/s about y becomes 7 with the default limit.
    Vector3 capped = Vector3::ClampMagnitude(w, _maxAngularVelocity);
    _angularVelocity = capped;
    if (_bt && !_isKinematic) {
        _bt->setAngularVelocity(ToBt(capped));
        if (capped.sqrMagnitude() > 0) _bt->activate(true);
    }
}

// Does not touch the current spin; the world applies the new limit in its next step.
void Rigidbody::SetMaxAngularVelocity(float w) { _maxAngularVelocity = w > 0 ? w : 0; }

// Linear velocity plus the angular velocity crossed with the arm from the centre of mass. A spin
// of (0, 2, 0) at arm (1, 0, 0) adds (0, 0, -2).
Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!_bt) return _velocity + Vector3::Cross(_angularVelocity, worldPoint - worldCenterOfMass());
    return FromBt(_bt->getVelocityInLocalPoint(ToBt(worldPoint) - _bt->getCenterOfMassPosition()));
}

// A custom centre reads back at once, while the Bullet body takes it over only when it is rebuilt.
Vector3 Rigidbody::centerOfMass() const { return _customCenterOfMass ? _centerOfMass : _comOffset; }

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    _customCenterOfMass = true;
    _centerOfMass = local;
    if (_registered) PhysicsWorld::Get().MarkBodyDirty(this);
}

void Rigidbody::ResetCenterOfMass() {
    _customCenterOfMass = false;
    if (_registered) PhysicsWorld::Get().MarkBodyDirty(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (_bt) return FromBt(_bt->getCenterOfMassPosition());
    return transform()->position() + transform()->rotation() * centerOfMass();
}

Vector3 Rigidbody::inertiaTensor() const {
    if (_customInertia || !_bt) return _inertia;
    btVector3 inv = _bt->getInvInertiaDiagLocal();
    // An inverse of 0 means Bullet lets nothing turn the body about that axis; it is reported as 0
    // instead of dividing by zero.
    auto invert = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
    return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

Quaternion Rigidbody::inertiaTensorRotation() const { return _customInertia ? _inertiaRotation : _comRotation; }

void Rigidbody::SetInertiaTensor(const Vector3& diagonal) {
    _customInertia = true;
    _inertia = diagonal;
    if (_registered) PhysicsWorld::Get().MarkBodyDirty(this);
}

void Rigidbody::ResetInertiaTensor() {
    _customInertia = false;
    if (_registered) PhysicsWorld::Get().MarkBodyDirty(this);
}

void Rigidbody::SetSleepThreshold(float threshold) {
    _sleepThreshold = threshold > 0 ? threshold : 0;
    PushSettings();
}

bool Rigidbody::IsSleeping() const {
    if (!_bt) return false;
    int s = _bt->getActivationState();
    return s == ISLAND_SLEEPING || s == DISABLE_SIMULATION;
}

void Rigidbody::Sleep() {
    if (!_bt || _isKinematic) return;
    // Velocities are cleared first, or the body would carry on with its old motion when woken.
    _bt->setLinearVelocity(btVector3(0, 0, 0));
    _bt->setAngularVelocity(btVector3(0, 0, 0));
    // Has no effect under DISABLE_DEACTIVATION, so a body with sleep threshold 0 is stopped but
    // stays awake.
    _bt->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (_bt) _bt->activate(true);
}

Vector3 Rigidbody::position() const {
    if (!_bt) return transform()->position();
    // Bullet's pose is the object's pose times the centre-of-mass frame, so the inverse of that
    // frame leads back to the object. With an offset of (0, 0.5, 0) and no rotation, a Bullet
    // origin at height 1.5 gives an object at height 1.
    btTransform t = _bt->getWorldTransform() * ToBt(_comOffset, _comRotation).inverse();
    return FromBt(t.getOrigin());
}

Quaternion Rigidbody::rotation() const {
    if (!_bt) return transform()->rotation();
    return FromBt(_bt->getWorldTransform().getRotation() * ToBt(_comRotation).inverse()).normalized();
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    if (_bt) {
        btTransform t = ToBt(p, rotation()) * ToBt(_comOffset, _comRotation);
        _bt->setWorldTransform(t);
        // Bullet derives interpolated poses and kinematic velocity from this second pose; left at
        // the old place, the jump would count as motion.
        _bt->setInterpolationWorldTransform(t);
        _bt->activate(true);
    }
    // Read after the write, so the stored version already includes this change.
    _transformVersion = transform()->version();
}

void Rigidbody::SetRotation(const Quaternion& r) {
    // The object's origin stays put, so an off-centre centre of mass swings around it.
    Vector3 p = position();
    transform()->SetRotation(r);
    if (_bt) {
        btTransform t = ToBt(p, r) * ToBt(_comOffset, _comRotation);
        _bt->setWorldTransform(t);
        _bt->setInterpolationWorldTransform(t);
        _bt->activate(true);
    }
    _transformVersion = transform()->version();
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!_isKinematic) {
        SetPosition(p);
        return;
    }
    // The first move call fills in the other half from the current pose, so moving alone keeps the
    // rotation. A MoveRotation that follows while the target is pending joins it and keeps this
    // position.
    if (!_hasMoveTarget) _moveRotation = rotation();
    _hasMoveTarget = true;
    _movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& r) {
    if (!_isKinematic) {
        SetRotation(r);
        return;
    }
    if (!_hasMoveTarget) _movePosition = position();
    _hasMoveTarget = true;
    _moveRotation = r.normalized();
}

void Rigidbody::Apply(const Vector3& linear, const Vector3* atPoint, const Vector3& angular, ForceMode mode) {
    if (_isKinematic || !isActiveAndEnabled()) return;
    // Lets a force given before the first step take effect by building the body now.
    if (!_bt) PhysicsWorld::Get().Sync();
    if (!_bt) return;
    btVector3 f = ToBt(linear), t = ToBt(angular);
    // Bullet expects the arm from the centre of mass, not from the object's origin.
    btVector3 rel = atPoint ? ToBt(*atPoint) - _bt->getCenterOfMassPosition() : btVector3(0, 0, 0);
    float m = _mass;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: {
            // Bullet divides by mass, so multiplying first cancels it: 3 m/s² on 2 kg is applied
            // as 6 N.
            float scale = mode == ForceMode::Acceleration ? m : 1.0f;
            if (atPoint) _bt->applyForce(f * scale, rel);
            else _bt->applyCentralForce(f * scale);
            if (mode == ForceMode::Force) {
                _bt->applyTorque(t);
            } else if (!t.isZero()) {
                // An angular acceleration ignores the inertia: turn it into the torque that gives it.
                btMatrix3x3 inertiaWorld = _bt->getInvInertiaTensorWorld().inverse();
                _bt->applyTorque(inertiaWorld * t);
            }
            break;
        }
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: {
            float scale = mode == ForceMode::VelocityChange ? m : 1.0f;
            if (atPoint) _bt->applyImpulse(f * scale, rel);
            else _bt->applyCentralImpulse(f * scale);
            if (mode == ForceMode::Impulse) {
                _bt->applyTorqueImpulse(t);
            } else if (!t.isZero()) {
                // setAngularVelocity does not apply the angular factor as Bullet's torque impulses
                // do, so frozen axes are masked here.
                _bt->setAngularVelocity(_bt->getAngularVelocity() + t * _bt->getAngularFactor());
            }
            break;
        }
    }
    // Applying a force does not wake a Bullet body, and a sleeping one would not move.
    _bt->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) { Apply(force, nullptr, Vector3::zero(), mode); }

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    Apply(rotation() * localForce, nullptr, Vector3::zero(), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    Apply(force, &worldPoint, Vector3::zero(), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) { Apply(Vector3::zero(), nullptr, torque, mode); }

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    Apply(Vector3::zero(), nullptr, rotation() * localTorque, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vector3 com = worldCenterOfMass();
    // The body's surface point nearest the explosion takes the push.
    Vector3 at = com;
    float best = 1e30f;
    // With no solid collider listed, the push stays at the centre of mass and causes no spin.
    for (Collider* c : _colliders) {
        if (c->isTrigger()) continue;
        Vector3 p = c->ClosestPoint(position);
        float d = (p - position).sqrMagnitude();
        if (d < best) {
            best = d;
            at = p;
        }
    }
    // The lowered centre only tilts the direction; reach and fall-off still use the real position.
    // For a point at (2, 0, 0), an explosion at the origin and a modifier of 2, the push points
    // along (0.71, 0.71, 0).
    Vector3 centre = position - Vector3(0, upwardsModifier, 0);
    float distance = Vector3::Distance(at, position);
    if (radius > 0 && distance > radius) return;
    // At distance 1 with radius 4, a force of 100 becomes 75.
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vector3 dir = (at - centre).normalized();
    // The nearest point lies on the lowered centre, which leaves no direction to push in.
    if (dir.sqrMagnitude() == 0) dir = Vector3::up();
    Vector3 push = dir * (force * falloff);
    Apply(push, &at, Vector3::zero(), mode);
}

void Rigidbody::Serialize(FieldIO& io) {
    io("mass", _mass);
    io("drag", _drag);
    io("angularDrag", _angularDrag);
    io("useGravity", _useGravity);
    io("isKinematic", _isKinematic);
    io("detectCollisions", _detectCollisions);
    io("collisionDetectionMode", _collisionDetectionMode);
    io("constraints", _constraints);
    io("maxAngularVelocity", _maxAngularVelocity);
    io("sleepThreshold", _sleepThreshold);
    io("velocity", _velocity);
    io("angularVelocity", _angularVelocity);
    io("customCenterOfMass", _customCenterOfMass);
    io("centerOfMass", _centerOfMass);
    io("customInertiaTensor", _customInertia);
    io("inertiaTensor", _inertia);
    // Reading fills the fields directly, past the setters, so the rebuild they would ask for is
    // requested here.
    if (io.reading() && _registered) PhysicsWorld::Get().MarkBodyDirty(this);
}

// Get() makes the world when the first body needs it; OnDisable and OnDestroy use Instance() so
// that teardown does not bring it back.
void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

}  // namespace vb
