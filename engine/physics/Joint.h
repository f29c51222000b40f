#pragma once
#include <functional>
#include <limits>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;
struct btJointFeedback;

namespace vb {

class DriveConstraint;
class Rigidbody;

// Links the Rigidbody on this object to `connectedBody` (nothing: to the world). The joint is built at the
// first step after it is enabled, from the poses at that moment; changing the connected body, anchors or
// axes rebuilds it from the poses then. Rebuilding either body (a kinematic or detection switch, ignored
// collisions, a collider change) keeps the joint's frames and start rotation, so that its limits and
// targets stay relative to the pose it was first built in.
// The joint frame: X = axis, Y = secondary axis made orthogonal, Z = X × Y (engine convention), placed at
// the anchor.
class Joint : public Component {
public:
    Joint();
    ~Joint() override;

    Rigidbody* connectedBody() const { return _connectedBody.get(); }
    void SetConnectedBody(Rigidbody* body);
    // In this object's frame (scaled by its transform).
    Vector3 anchor() const { return _anchor; }
    void SetAnchor(const Vector3& a);
    // In the connected body's object frame, or world space without a connected body.
    Vector3 connectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(const Vector3& a);
    // On: connectedAnchor is computed when the joint is built so that both anchors meet.
    bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);
    Vector3 axis() const { return _axis; }
    void SetAxis(const Vector3& axis);
    // Force (N) and torque (N·m) above which the joint breaks: it is destroyed after the step, and
    // onJointBreak runs (with the force that broke it) first. Infinity: never.
    float breakForce() const { return _breakForce; }
    void SetBreakForce(float f) { _breakForce = f; }
    float breakTorque() const { return _breakTorque; }
    void SetBreakTorque(float t) { _breakTorque = t; }
    // Off (default): the two linked bodies do not collide with each other.
    bool enableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool on);
    // Force and torque the joint applied to this body in the last step.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

    // Runs when the joint breaks, before it is destroyed (and before OnJointBreak reaches the components
    // of this object).
    std::function<void(Joint*, float breakForce)> onJointBreak;

    // The rotation whose X axis is `axis` and whose Y axis is `secondary` made orthogonal to it.
    static Quaternion FrameFromAxes(const Vector3& axis, const Vector3& secondary);

    // The Bullet constraint, nothing until built.
    btTypedConstraint* bulletConstraint() const { return _constraint.get(); }

    bool CanBeDisabled() const override { return false; }
    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Frame of the joint in this object's frame (rotation of the joint axes).
    virtual Vector3 secondaryAxisForFrame() const { return Vector3::up(); }
    virtual bool axesInWorldSpace() const { return false; }
    // Builds the constraint between the two Bullet bodies given the joint frames in each body's frame.
    virtual std::unique_ptr<btTypedConstraint> Build(btRigidBody& body, btRigidBody& connected,
                                                     const btTransform& frameInBody,
                                                     const btTransform& frameInConnected) = 0;
    // Re-applies limits and motors after a setting changed (the constraint exists).
    virtual void ApplySettings() {}
    // Spring and drive impulses for this step, before the solver (dt in seconds).
    virtual void ApplyDrives(float /*dt*/) {}
    // Rebuilds the constraint at the next step; `rereadPoses` also takes its frames from the poses then.
    void MarkRebuild(bool rereadPoses = true);
    void MarkSettingsDirty() { _settingsDirty = true; }

    Rigidbody* _body = nullptr;            // the body on this object when built
    Ref<Rigidbody> _connectedBody;
    Vector3 _anchor;
    Vector3 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    Vector3 _axis = Vector3::right();
    float _breakForce = std::numeric_limits<float>::infinity();
    float _breakTorque = std::numeric_limits<float>::infinity();
    bool _enableCollision = false;
    Vector3 _currentForce;
    Vector3 _currentTorque;

    // Built state, world-space frames use the Bullet bodies' frames.
    std::unique_ptr<btTypedConstraint> _constraint;
    std::unique_ptr<btJointFeedback> _feedback;
    std::unique_ptr<DriveConstraint> _drive;  // spring and motor rows, refilled every step
    // This body's rotation relative to the connected one (or the world) when the joint was built.
    Quaternion _startLocalRotation;
    btRigidBody* _builtConnected = nullptr;  // what the constraint was built against
    bool _settingsDirty = true;

private:
    friend class PhysicsWorld;
    bool _registered = false;
    bool _needsBuild = true;
    bool _broken = false;
    bool _warned = false;
    int64_t _order = 0;
    // The joint frame as first built, in this object's frame and in the connected body's object frame
    // (world space without one): kept across body rebuilds.
    bool _framesRead = false;
    int64_t _framesConnectedId = 0;  // the connected body they were read against (0: the world)
    Vector3 _framePositionInBody, _framePositionInConnected;
    Quaternion _frameRotationInBody, _frameRotationInConnected;
};

}  // namespace vb
