#pragma once
#include "engine/physics/Joint.h"

namespace vb {

// Pulls the anchors together with a spring while their distance is outside [minDistance, maxDistance]
// (+ tolerance); rotation is free.
class SpringJoint : public Joint {
public:
    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float tolerance = 0.025f;

    void Serialize(FieldIO& io) override;

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& body, btRigidBody& connected, const btTransform& frameInBody,
                                             const btTransform& frameInConnected) override;
    void ApplyDrives(float dt) override;
};

}  // namespace vb
