#pragma once
#include "engine/physics/Joint.h"
#include "engine/physics/JointSettings.h"

namespace vb {

// A joint whose six motions (along and about the joint axes) are each locked, limited or free, with
// spring-damper drives towards a target pose and velocity.
//
// Angles and targets follow the engine's joint convention: they describe the CONNECTED side relative to
// this body's joint frame. So targetRotation is the connected frame's rotation seen from the joint frame,
// starting at identity when the joint is built; to bring this body to a local rotation `want` (relative
// to the connected body, as `start` was when the joint was built) use
//   targetRotation = J⁻¹ · want⁻¹ · start · J,  J = the joint frame in the object (see JointFrame()),
// which TargetRotationFor() computes. Likewise targetAngularVelocity (radians/s) is the connected side's
// spin relative to this body, in joint axes: a body spinning at +w about X relative to the world wants
// targetAngularVelocity.x = -w. targetPosition and targetVelocity are the connected anchor's offset and
// velocity relative to this anchor, in joint axes.
//
// Limits: linear motions Limited keep the offset within ±linearLimit.limit per axis; angular X within
// [lowAngularXLimit, highAngularXLimit], Y within ±angularYLimit, Z within ±angularZLimit (degrees,
// Euler X then Y then Z of the same relative rotation; keep Y inside ±90).
class ConfigurableJoint : public Joint {
public:
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;

    SoftJointLimit linearLimit;
    SoftJointLimitSpring linearLimitSpring;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimitSpring angularXLimitSpring;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    SoftJointLimitSpring angularYZLimitSpring;

    Vector3 targetPosition;
    Vector3 targetVelocity;
    Quaternion targetRotation;
    Vector3 targetAngularVelocity;

    JointDrive xDrive, yDrive, zDrive;
    JointDrive angularXDrive;
    JointDrive angularYZDrive;
    JointDrive slerpDrive;
    RotationDriveMode rotationDriveMode = RotationDriveMode::XYAndZ;

    JointProjectionMode projectionMode = JointProjectionMode::None;
    float projectionDistance = 0.1f;
    float projectionAngle = 180.0f;

    Vector3 secondaryAxis() const { return _secondaryAxis; }
    void SetSecondaryAxis(const Vector3& a);
    // On: axis and secondaryAxis are world directions instead of the object's.
    bool configuredInWorldSpace() const { return _configuredInWorldSpace; }
    void SetConfiguredInWorldSpace(bool on);

    // Call after changing any motion or limit field above (drives and targets are read every step).
    void ApplyLimits() { MarkSettingsDirty(); }

    // The joint frame's rotation in this object's frame (X = axis, Y = secondary axis).
    Quaternion JointFrame() const;
    // This body's rotation relative to the connected body (or the world) when the joint was built.
    Quaternion startLocalRotation() const { return _startLocalRotation; }
    // targetRotation that drives this body to `localRotation` relative to the connected body.
    Quaternion TargetRotationFor(const Quaternion& localRotation) const;

    void Serialize(FieldIO& io) override;

protected:
    Vector3 secondaryAxisForFrame() const override { return _secondaryAxis; }
    bool axesInWorldSpace() const override { return _configuredInWorldSpace; }
    std::unique_ptr<btTypedConstraint> Build(btRigidBody& body, btRigidBody& connected, const btTransform& frameInBody,
                                             const btTransform& frameInConnected) override;
    void ApplySettings() override;
    void ApplyDrives(float dt) override;

private:
    Vector3 _secondaryAxis = Vector3::up();
    bool _configuredInWorldSpace = false;
};

}  // namespace vb
