#pragma once
#include "engine/physics/Joint.h"

namespace vb {

// Holds the two bodies in the relative pose they had when the joint was built.
class FixedJoint : public Joint {
protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& body, btRigidBody& connected, const btTransform& frameInBody,
                                             const btTransform& frameInConnected) override;
};

}  // namespace vb
