/*
 * Welds two bodies with a six-degree constraint whose three linear and three angular axes all get
 * the range 0 to 0, which Bullet holds as an equality, leaving no play.
 */
#include "engine/physics/FixedJoint.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(FixedJoint);

std::unique_ptr<btTypedConstraint> FixedJoint::Build(btRigidBody& body, btRigidBody& connected,
                                                     const btTransform& frameInBody, const btTransform& frameInConnected) {
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(body, connected, frameInBody, frameInConnected, RO_XYZ);
    for (int axis = 0; axis < 6; ++axis) c->setLimit(axis, 0, 0);
    return c;
}

}  // namespace vb
