/*
 * Holds the settings that joints share and ties them to the physics world: enabling registers the
 * joint, disabling or destroying it unregisters it. Setters store a value and call MarkRebuild
 * without touching the Bullet constraint, so a change waits until the joint is built again.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DriveConstraint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace vb {

Joint::Joint() = default;

Vector3 Joint::currentForce() const {
    // Bullet's feedback is read while a constraint exists; otherwise the stored value answers.
    return _constraint && _feedback ? FromBt(_feedback->m_appliedForceBodyA) : _currentForce;
}

Vector3 Joint::currentTorque() const {
    return _constraint && _feedback ? FromBt(_feedback->m_appliedTorqueBodyA) : _currentTorque;
}

// Instance() may be null here, so a joint can be destroyed after the world is gone.
Joint::~Joint() {
    if (_registered)
        if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

Quaternion Joint::FrameFromAxes(const Vector3& axis, const Vector3& secondary) {
    Vector3 right = axis.normalized();
    // A zero axis falls back to X.
    if (right.sqrMagnitude() == 0) right = Vector3::right();
    Vector3 forward = Vector3::Cross(right, secondary).normalized();
    if (forward.sqrMagnitude() == 0) {
        // Secondary along the axis: any perpendicular will do.
        Vector3 other = std::fabs(right.y) < 0.9f ? Vector3::up() : Vector3::forward();
        // An axis and secondary of (0, 1, 0) take other = (0, 0, 1), giving forward (1, 0, 0) and
        // up (0, 0, 1).
        forward = Vector3::Cross(right, other).normalized();
    }
    // Computing up afresh makes it perpendicular to the axis even when secondary is not.
    Vector3 up = Vector3::Cross(forward, right);
    return Quaternion::LookRotation(forward, up);
}

// Also clears the broken flag. With rereadPoses false the frames already read are kept.
void Joint::MarkRebuild(bool rereadPoses) {
    _needsBuild = true;
    if (rereadPoses) _framesRead = false;
    _broken = false;
    if (_registered)
        if (PhysicsWorld* w = PhysicsWorld::Instance()) w->MarkAttachmentsDirty();
}

void Joint::SetConnectedBody(Rigidbody* body) {
    _connectedBody = body;
    MarkRebuild();
}

void Joint::SetAnchor(const Vector3& a) {
    _anchor = a;
    MarkRebuild();
}

void Joint::SetConnectedAnchor(const Vector3& a) {
    _connectedAnchor = a;
    MarkRebuild();
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    _autoConfigureConnectedAnchor = on;
    MarkRebuild();
}

void Joint::SetAxis(const Vector3& axis) {
    _axis = axis;
    MarkRebuild();
}

void Joint::SetEnableCollision(bool on) {
    _enableCollision = on;
    // Collision does not affect the frames, so they are kept; rereading would take the bodies'
    // present pose as the new reference.
    MarkRebuild(false);
}

void Joint::Serialize(FieldIO& io) {
    io("connectedBody", _connectedBody);
    io("anchor", _anchor);
    io("connectedAnchor", _connectedAnchor);
    io("autoConfigureConnectedAnchor", _autoConfigureConnectedAnchor);
    io("axis", _axis);
    // Unbreakable joints leave the fields out (JSON has no infinity).
    if (io.reading() || std::isfinite(_breakForce)) io("breakForce", _breakForce);
    if (io.reading() || std::isfinite(_breakTorque)) io("breakTorque", _breakTorque);
    io("enableCollision", _enableCollision);
    // Reading bypasses the setters, so the rebuild they would request is requested here.
    if (io.reading()) MarkRebuild();
}

void Joint::OnEnable() { PhysicsWorld::Get().Register(this); }

void Joint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

void Joint::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Instance()) w->Unregister(this);
}

}  // namespace vb
