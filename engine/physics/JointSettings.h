#pragma once
#include <limits>

#include "engine/core/EnumNames.h"
#include "engine/core/FieldIO.h"

namespace vb {

// Value records shared by the joints (saved as nested objects in scene files).

// A spring-damper drive: force (or torque) = positionSpring * error - positionDamper * velocity error,
// capped at maximumForce. Solved implicitly, so a stiff spring stays stable at the fixed step.
struct JointDrive {
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = std::numeric_limits<float>::max();
    void Serialize(FieldIO& io) {
        io("positionSpring", positionSpring);
        io("positionDamper", positionDamper);
        io("maximumForce", maximumForce);
    }
    bool active() const { return positionSpring > 0 || positionDamper > 0; }
};

// A limit: distance in metres (linear) or angle in degrees (angular).
struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float contactDistance = 0;
    void Serialize(FieldIO& io) {
        io("limit", limit);
        io("bounciness", bounciness);
        io("contactDistance", contactDistance);
    }
};

// Softness of a limit (0 spring: hard).
struct SoftJointLimitSpring {
    float spring = 0;
    float damper = 0;
    void Serialize(FieldIO& io) {
        io("spring", spring);
        io("damper", damper);
    }
};

// A hinge's spring towards targetPosition (degrees).
struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
    void Serialize(FieldIO& io) {
        io("spring", spring);
        io("damper", damper);
        io("targetPosition", targetPosition);
    }
};

// A hinge's motor: targetVelocity in degrees per second, up to `force` N·m.
struct JointMotor {
    float targetVelocity = 0;
    float force = 0;
    bool freeSpin = false;
    void Serialize(FieldIO& io) {
        io("targetVelocity", targetVelocity);
        io("force", force);
        io("freeSpin", freeSpin);
    }
};

// A hinge's angle range in degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
    float bounciness = 0;
    void Serialize(FieldIO& io) {
        io("min", min);
        io("max", max);
        io("bounciness", bounciness);
    }
};

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
VB_ENUM_NAMES(ConfigurableJointMotion, {ConfigurableJointMotion::Locked, "Locked"},
              {ConfigurableJointMotion::Limited, "Limited"}, {ConfigurableJointMotion::Free, "Free"})

enum class RotationDriveMode { XYAndZ = 0, Slerp = 1 };
VB_ENUM_NAMES(RotationDriveMode, {RotationDriveMode::XYAndZ, "XYAndZ"}, {RotationDriveMode::Slerp, "Slerp"})

// Kept for content; joints are solved without projection.
enum class JointProjectionMode { None = 0, PositionAndRotation = 1 };
VB_ENUM_NAMES(JointProjectionMode, {JointProjectionMode::None, "None"},
              {JointProjectionMode::PositionAndRotation, "PositionAndRotation"})

}  // namespace vb
