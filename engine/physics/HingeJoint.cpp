/*
 * Makes a hinge from a six-degree constraint by locking every axis except index 3, the rotation
 * about joint X. ApplySettings limits that axis, and ApplyDrives adds the spring and motor to
 * _drive for a step. Angles here are this body against the connected one, opposite in sign to
 * Bullet's, so the limits and angle() are negated.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/DriveConstraint.h"
#include "engine/physics/Rigidbody.h"

namespace vb {

VB_COMPONENT(HingeJoint);

namespace {
btGeneric6DofSpring2Constraint* Hinge(btTypedConstraint* c) { return static_cast<btGeneric6DofSpring2Constraint*>(c); }
}  // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::Build(btRigidBody& body, btRigidBody& connected,
                                                     const btTransform& frameInBody, const btTransform& frameInConnected) {
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(body, connected, frameInBody, frameInConnected, RO_XYZ);
    for (int axis = 0; axis < 6; ++axis) c->setLimit(axis, 0, 0);
    c->setLimit(3, 1, -1);
    return c;
}

void HingeJoint::ApplySettings() {
    // A range of -30 to 90 degrees reaches Bullet as -90 to 30, in radians, which is why max
    // supplies the lower end.
    auto* c = Hinge(_constraint.get());
    // The constraint measures the connected side against this body, so the range is mirrored.
    if (useLimits) c->setLimit(3, -limits.max * Mathf::Deg2Rad, -limits.min * Mathf::Deg2Rad);
    else c->setLimit(3, 1, -1);
    c->setBounce(3, limits.bounciness);
}

float HingeJoint::angle() const {
    if (!_constraint) return 0;
    auto* c = Hinge(_constraint.get());
    // Bullet caches the angles, so they are refreshed from the bodies' present transforms before
    // reading.
    c->calculateTransforms();
    return -c->getAngle(0) * Mathf::Rad2Deg;
}

float HingeJoint::velocity() const {
    if (!_constraint) return 0;
    auto* c = Hinge(_constraint.get());
    btVector3 axis = (c->getRigidBodyA().getWorldTransform().getBasis() * c->getFrameOffsetA().getBasis()).getColumn(0);
    // This body minus the connected one, so a positive velocity makes angle() grow.
    btVector3 w = c->getRigidBodyA().getAngularVelocity() - c->getRigidBodyB().getAngularVelocity();
    return axis.dot(w) * Mathf::Rad2Deg;
}

void HingeJoint::ApplyDrives(float h) {
    if (!useSpring && !useMotor) return;
    auto* c = Hinge(_constraint.get());
    btRigidBody& a = c->getRigidBodyA();
    btRigidBody& b = c->getRigidBodyB();
    bool otherMoves = !b.isStaticOrKinematicObject();
    btVector3 axis = (a.getWorldTransform().getBasis() * c->getFrameOffsetA().getBasis()).getColumn(0);
    if (useSpring) {
        float error = Mathf::DeltaAngle(angle(), spring.targetPosition) * Mathf::Deg2Rad;
        // The target velocity of zero makes the damper resist any turning, and 1e30 leaves the
        // spring in effect uncapped.
        _drive->AddSpring(axis, spring.spring, spring.damper, error, 0.0f, 1e30f, h);
    }
    if (useMotor) {
        float target = motor.targetVelocity * Mathf::Deg2Rad;
        // Force times step gives the impulse cap: 50 over 0.02 s is 1. A free-spinning motor with
        // a positive target then gets 0 to 1, an ordinary one -1 to 1.
        float cap = std::fabs(motor.force) * h;
        // A free-spinning motor only ever pushes towards its target speed, never brakes.
        float lo = motor.freeSpin && target > 0 ? 0.0f : -cap;
        float hi = motor.freeSpin && target < 0 ? 0.0f : cap;
        _drive->AddMotor(axis, target, lo, hi);
    }
    // Runs whenever a spring or motor is on, even at its target, so these bodies are kept from
    // sleeping.
    a.activate();
    if (otherMoves) b.activate();
}

void HingeJoint::Serialize(FieldIO& io) {
    Joint::Serialize(io);
    io("useLimits", useLimits);
    io("limits", limits);
    io("useSpring", useSpring);
    io("spring", spring);
    io("useMotor", useMotor);
    io("motor", motor);
    if (io.reading()) MarkSettingsDirty();
}

}  // namespace vb
