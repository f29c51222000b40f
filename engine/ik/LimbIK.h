#pragma once
#include "engine/anim/PoseProcessor.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {

class Transform;

enum class LimbKind { Arm, Leg };
VB_ENUM_NAMES(LimbKind, {LimbKind::Arm, "Arm"}, {LimbKind::Leg, "Leg"})

// Two-bone IK on one limb of the animated skeleton: the end bone (hand or foot) reaches for a target
// position and takes the target rotation, by weights (0 leaves the animated pose untouched). Solved after
// the animators and the components' LateUpdate, before the ragdoll puppet reads the pose.
// The target is the `target` object when set, else targetPosition / targetRotation; the middle joint
// points towards the `bendGoal` object when set, else along bendDirection (world), else keeps its bend.
class LimbIK : public Component, public PoseProcessor {
public:
    void Serialize(FieldIO& io) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    LimbKind kind = LimbKind::Arm;
    bool isLeft = false;
    // The chain: upper (upper arm / thigh), lower (forearm / shin), end (hand / foot). The extra bones
    // of the limb (chest and shoulder, toe; the root) are kept for callers that walk the chain.
    Ref<Transform> upper, lower, end;
    Ref<Transform> chest, shoulder, toe, root;

    Ref<Transform> target;
    Vector3 targetPosition;
    Quaternion targetRotation;
    Ref<Transform> bendGoal;
    Vector3 bendDirection;
    float positionWeight = 0;
    float rotationWeight = 0;

    void SetChain(Transform* upperBone, Transform* lowerBone, Transform* endBone);
    // Where the end bone is asked to go this frame.
    Vector3 GoalPosition() const;
    Quaternion GoalRotation() const;
    // Solves now (the module calls it each frame).
    void Solve();

    void AfterAnimation() override { Solve(); }
    int poseStage() const override { return 10; }

private:
    bool _registered = false;
};

}  // namespace vb
