/*
 * Feeds one limb's bones, goal and weights to the two-bone solver. Enabling registers the
 * component with the animation module, which then drives Solve through AfterAnimation; disabling
 * or destroying it takes it out again.
 */
#include "engine/ik/LimbIK.h"

#include "engine/anim/AnimationModule.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ik/TwoBoneIK.h"

namespace vb {

VB_COMPONENT(LimbIK);

void LimbIK::Serialize(FieldIO& io) {
    io("kind", kind);
    io("isLeft", isLeft);
    io("upper", upper);
    io("lower", lower);
    io("end", end);
    io("chest", chest);
    io("shoulder", shoulder);
    io("toe", toe);
    io("root", root);
    io("target", target);
    io("targetPosition", targetPosition);
    io("targetRotation", targetRotation);
    io("bendGoal", bendGoal);
    io("bendDirection", bendDirection);
    io("positionWeight", positionWeight);
    io("rotationWeight", rotationWeight);
}

void LimbIK::OnEnable() {
    Engine::Module<AnimationModule>().Register(this, this);
    _registered = true;
}

void LimbIK::OnDisable() {
    // The flag lets OnDestroy reuse this method: after an earlier disable, the second call does
    // not unregister again.
    if (_registered) Engine::Module<AnimationModule>().Unregister(this);
    _registered = false;
}

void LimbIK::OnDestroy() { OnDisable(); }

void LimbIK::SetChain(Transform* upperBone, Transform* lowerBone, Transform* endBone) {
    upper = upperBone;
    lower = lowerBone;
    end = endBone;
}

Vector3 LimbIK::GoalPosition() const { return target ? target->position() : targetPosition; }
Quaternion LimbIK::GoalRotation() const { return target ? target->rotation() : targetRotation; }

void LimbIK::Solve() {
    // One positive weight is enough to go on, so a limb can take only the target's rotation and
    // leave its position alone.
    if (positionWeight <= 0 && rotationWeight <= 0) return;
    if (!upper || !lower || !end) return;
    // A goal object is turned into a direction from the upper bone. A zero direction passes
    // through, and the solver picks the bend plane.
    Vector3 bend = bendGoal ? bendGoal->position() - upper->position() : bendDirection;
    TwoBoneIK::Solve(upper, lower, end, GoalPosition(), GoalRotation(), bend, positionWeight, rotationWeight);
}

}  // namespace vb
