#pragma once
#include "engine/physics/Joint.h"
#include "engine/physics/JointSettings.h"

namespace vb {

// Lets the body turn only about `axis` through the anchor. angle is this body's rotation about the axis
// relative to the connected body since the joint was built (degrees, positive as AngleAxis turns).
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    bool useMotor = false;
    JointMotor motor;

    // Call after changing useLimits, limits, useMotor or motor (the spring is read every step).
    void ApplyLimits() { MarkSettingsDirty(); }
    float angle() const;
    // Degrees per second.
    float velocity() const;

    void Serialize(FieldIO& io) override;

protected:
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& body, btRigidBody& connected, const btTransform& frameInBody,
                                             const btTransform& frameInConnected) override;
    void ApplySettings() override;
    void ApplyDrives(float dt) override;
};

}  // namespace vb
