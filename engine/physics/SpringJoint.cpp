/*
 * Links two bodies with a constraint that restricts nothing, and pulls or pushes their anchors
 * with a damped spring impulse computed by hand. Build makes the constraint, and ApplyDrives later
 * reads the bodies and anchor frames back from it, so it relies on that exact constraint type.
 */
#include "engine/physics/SpringJoint.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(SpringJoint);

std::unique_ptr<btTypedConstraint> SpringJoint::Build(btRigidBody& body, btRigidBody& connected,
                                                      const btTransform& frameInBody, const btTransform& frameInConnected) {
    // Every motion free: the constraint only links the bodies (collision filtering, feedback); the spring
    // is applied as an impulse each step.
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(body, connected, frameInBody, frameInConnected, RO_XYZ);
    // A lower limit above the upper one is how Bullet marks an axis as free.
    for (int axis = 0; axis < 6; ++axis) c->setLimit(axis, 1, -1);
    return c;
}

void SpringJoint::ApplyDrives(float h) {
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(_constraint.get());
    btRigidBody& a = c->getRigidBodyA();
    btRigidBody& b = c->getRigidBodyB();
    bool otherMoves = !b.isStaticOrKinematicObject();
    btVector3 pa = a.getWorldTransform() * c->getFrameOffsetA().getOrigin();
    btVector3 pb = b.getWorldTransform() * c->getFrameOffsetB().getOrigin();
    btVector3 delta = pb - pa;
    float distance = delta.length();
    float stretch = 0;
    // The tolerance only decides whether the spring acts; stretch is measured from the limit
    // itself, so at the defaults a distance of 0.02 does nothing and 0.03 gives 0.03.
    if (distance > maxDistance + tolerance) stretch = distance - maxDistance;
    else if (distance < minDistance - tolerance) stretch = distance - minDistance;
    else return;
    if (distance < 1e-6f) return;
    btVector3 n = delta / distance;  // towards the connected anchor
    btVector3 ra = pa - a.getCenterOfMassPosition(), rb = pb - b.getCenterOfMassPosition();
    float separating = n.dot(b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra));
    float inv = a.getInvMass() + (otherMoves ? b.getInvMass() : 0.0f);
    // Implicit step: the divisor allows for the velocity the impulse itself adds, which keeps a
    // stiff spring stable. With h 0.02, spring 10, damper 0.2, stretch 1, inv 1 and no separating
    // speed it is 0.2 / 1.008, about 0.198.
    float impulse = h * (spring * stretch + (h * spring + damper) * separating) / (1.0f + h * inv * (h * spring + damper));
    a.applyImpulse(n * impulse, ra);
    if (otherMoves) b.applyImpulse(-n * impulse, rb);
    a.activate();
    if (otherMoves) b.activate();
}

void SpringJoint::Serialize(FieldIO& io) {
    Joint::Serialize(io);
    io("spring", spring);
    io("damper", damper);
    io("minDistance", minDistance);
    io("maxDistance", maxDistance);
    io("tolerance", tolerance);
}

}  // namespace vb
