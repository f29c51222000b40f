/*
 * Turns per-axis motions, limits and drives into Bullet terms. Build creates a six-degree
 * constraint, ApplySettings writes the limits into it, and ApplyDrives adds the drives for one
 * step. Angular drives become springs handed to _drive, while linear drives are applied at once as
 * clamped impulses on the two bodies. ApplySettings and ApplyDrives dereference _constraint, so
 * Build has to come first.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DriveConstraint.h"
#include "engine/physics/JointMath.h"
#include "engine/physics/Rigidbody.h"

namespace vb {

VB_COMPONENT(ConfigurableJoint);

using namespace jointmath;

void ConfigurableJoint::SetSecondaryAxis(const Vector3& a) {
    _secondaryAxis = a;
    MarkRebuild();
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool on) {
    _configuredInWorldSpace = on;
    MarkRebuild();
}

Quaternion ConfigurableJoint::JointFrame() const { return FrameFromAxes(_axis, _secondaryAxis); }

// Passing the start rotation itself gives J⁻¹ · start⁻¹ · start · J = identity, the target that
// holds the pose the joint was built in. Normalizing removes the rounding error gathered over the
// products.
Quaternion ConfigurableJoint::TargetRotationFor(const Quaternion& localRotation) const {
    Quaternion j = JointFrame();
    return (Quaternion::Inverse(j) * Quaternion::Inverse(localRotation) * _startLocalRotation * j).normalized();
}

std::unique_ptr<btTypedConstraint> ConfigurableJoint::Build(btRigidBody& body, btRigidBody& connected,
                                                            const btTransform& frameInBody,
                                                            const btTransform& frameInConnected) {
    // RO_XYZ measures the relative rotation as Euler X, then Y, then Z, the order that the limits
    // on axes 3, 4 and 5 are written for.
    return std::make_unique<btGeneric6DofSpring2Constraint>(body, connected, frameInBody, frameInConnected, RO_XYZ);
}

void ConfigurableJoint::ApplySettings() {
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(_constraint.get());
    auto set = [c](int axis, ConfigurableJointMotion m, float lo, float hi, float bounce) {
        // An equal lower and upper limit makes Bullet hold the axis at that value instead of
        // leaving a range.
        if (m == ConfigurableJointMotion::Locked) c->setLimit(axis, 0, 0);
        else if (m == ConfigurableJointMotion::Limited) c->setLimit(axis, lo, hi);
        else c->setLimit(axis, 1, -1);  // lower above upper: free
        c->setBounce(axis, bounce);
    };
    // The magnitude is taken because a negative limit would swap the ends: -0.5 would give 0.5 to
    // -0.5, which Bullet reads as free.
    float l = std::fabs(linearLimit.limit);
    set(0, xMotion, -l, l, linearLimit.bounciness);
    set(1, yMotion, -l, l, linearLimit.bounciness);
    set(2, zMotion, -l, l, linearLimit.bounciness);
    // Limits are stored in degrees and Bullet takes radians. X has separate ends, so low must not
    // exceed high or the axis becomes free.
    const float r = Mathf::Deg2Rad;
    set(3, angularXMotion, lowAngularXLimit.limit * r, highAngularXLimit.limit * r, highAngularXLimit.bounciness);
    float y = std::fabs(angularYLimit.limit) * r, z = std::fabs(angularZLimit.limit) * r;
    set(4, angularYMotion, -y, y, angularYLimit.bounciness);
    set(5, angularZMotion, -z, z, angularZLimit.bounciness);
}

void ConfigurableJoint::ApplyDrives(float h) {
    bool slerp = rotationDriveMode == RotationDriveMode::Slerp;
    bool angular = slerp ? slerpDrive.active() : (angularXDrive.active() || angularYZDrive.active());
    bool linear = xDrive.active() || yDrive.active() || zDrive.active();
    // Leaving here also skips the wake-up below, so a joint without active drives lets its bodies
    // sleep.
    if (!angular && !linear) return;
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(_constraint.get());
    btRigidBody* a = _body->bulletBody();
    btRigidBody* b = _builtConnected;
    btTransform fa = a->getWorldTransform() * c->getFrameOffsetA();
    btTransform fb = b->getWorldTransform() * c->getFrameOffsetB();
    const btMatrix3x3& axes = fa.getBasis();  // joint axes in world space, as columns
    btMatrix3x3 axesT = axes.transpose();
    // A static or kinematic connected body takes no impulse and counts as infinitely heavy in the
    // sums below.
    bool otherMoves = !b->isStaticOrKinematicObject();
    bool pushed = false;

    if (angular) {
        // Bring this body to where the connected frame, seen from it, reads targetRotation.
        btQuaternion want = fb.getRotation() * ToBt(targetRotation).inverse();
        // The world-space axis times angle that would turn this body's frame onto the wanted one;
        // each drive below takes its own component.
        btVector3 error = RotationVector(want * fa.getRotation().inverse());
        // Targets describe the connected side relative to this body, but the springs drive this
        // body relative to the connected one, hence the minus: a target of 2 about X asks this
        // body for -2.
        btVector3 wt = -(axes * ToBt(targetAngularVelocity));
        for (int i = 0; i < 3; ++i) {
            const JointDrive& drive = slerp ? slerpDrive : (i == 0 ? angularXDrive : angularYZDrive);
            if (!drive.active()) continue;
            btVector3 n = axes.getColumn(i);
            // A force limit times the step is an impulse limit: 100 over 0.02 s allows 2.
            _drive->AddSpring(n, drive.positionSpring, drive.positionDamper, n.dot(error), n.dot(wt),
                              drive.maximumForce * h, h);
        }
        // Small errors let a resting figure fall asleep; a real pull or a spin wakes it.
        pushed = error.length2() > 1e-6f || wt.length2() > 0;
    }

    if (linear) {
        btVector3 pa = fa.getOrigin(), pb = fb.getOrigin();
        // World vector from this anchor to its goal. With targetPosition.x = 1 the goal lies 1
        // unit from the connected anchor towards negative joint X, so that the connected anchor
        // reads +1 from here.
        btVector3 error = (pb - axes * ToBt(targetPosition)) - pa;
        btVector3 ra = pa - a->getCenterOfMassPosition(), rb = pb - b->getCenterOfMassPosition();
        // Velocities are taken at the anchors, so the spin of each body counts too. The sense is
        // this side minus the other, as for vt.
        btVector3 v = a->getVelocityInLocalPoint(ra) - b->getVelocityInLocalPoint(rb);
        btVector3 vt = -(axes * ToBt(targetVelocity));
        // Each axis has its own stiffness and damping, so the diagonal matrices are turned from
        // joint axes into world axes to match error and v.
        btMatrix3x3 k = axes * Diagonal(xDrive.positionSpring, yDrive.positionSpring, zDrive.positionSpring) * axesT;
        btMatrix3x3 d = axes * Diagonal(xDrive.positionDamper, yDrive.positionDamper, zDrive.positionDamper) * axesT;
        float invMass = a->getInvMass() + (otherMoves ? b->getInvMass() : 0.0f);
        btVector3 impulse = SpringImpulse(k, d, Diagonal(invMass, invMass, invMass), error, v, vt, h);
        // The caps belong to the joint axes, so the impulse is turned into them, clamped per
        // component and turned back.
        btVector3 local = axesT * impulse;
        local.setValue(std::clamp(local.x(), -xDrive.maximumForce * h, xDrive.maximumForce * h),
                       std::clamp(local.y(), -yDrive.maximumForce * h, yDrive.maximumForce * h),
                       std::clamp(local.z(), -zDrive.maximumForce * h, zDrive.maximumForce * h));
        impulse = axes * local;
        // Equal and opposite impulses at the anchors keep the total linear momentum; the offsets
        // ra and rb let them turn the bodies as well.
        a->applyImpulse(impulse, ra);
        if (otherMoves) b->applyImpulse(-impulse, rb);
        // The squared length is compared, so the threshold is an offset of 0.001 units.
        pushed = pushed || error.length2() > 1e-6f;
    }
    if (pushed) {
        a->activate();
        if (otherMoves) b->activate();
    }
}

void ConfigurableJoint::Serialize(FieldIO& io) {
    Joint::Serialize(io);
    io("secondaryAxis", _secondaryAxis);
    io("configuredInWorldSpace", _configuredInWorldSpace);
    io("xMotion", xMotion);
    io("yMotion", yMotion);
    io("zMotion", zMotion);
    io("angularXMotion", angularXMotion);
    io("angularYMotion", angularYMotion);
    io("angularZMotion", angularZMotion);
    io("linearLimit", linearLimit);
    io("linearLimitSpring", linearLimitSpring);
    io("lowAngularXLimit", lowAngularXLimit);
    io("highAngularXLimit", highAngularXLimit);
    io("angularXLimitSpring", angularXLimitSpring);
    io("angularYLimit", angularYLimit);
    io("angularZLimit", angularZLimit);
    io("angularYZLimitSpring", angularYZLimitSpring);
    io("targetPosition", targetPosition);
    io("targetVelocity", targetVelocity);
    io("targetRotation", targetRotation);
    io("targetAngularVelocity", targetAngularVelocity);
    io("xDrive", xDrive);
    io("yDrive", yDrive);
    io("zDrive", zDrive);
    io("angularXDrive", angularXDrive);
    io("angularYZDrive", angularYZDrive);
    io("slerpDrive", slerpDrive);
    io("rotationDriveMode", rotationDriveMode);
    io("projectionMode", projectionMode);
    io("projectionDistance", projectionDistance);
    io("projectionAngle", projectionAngle);
    // Reading writes the limit fields directly, so they must be marked for ApplySettings here, as
    // ApplyLimits() does after a change by code.
    if (io.reading()) MarkSettingsDirty();
}

}  // namespace vb
