#pragma once

namespace vb {

// Something that works on the animated skeleton around the animators' update (IK, the ragdoll
// puppet's mapping). Components that implement it register with the AnimationModule.
class PoseProcessor {
public:
    virtual ~PoseProcessor() = default;
    // Each frame, before the animators write the pose.
    virtual void BeforeAnimation() {}
    // Each frame after LateUpdate, once the animators have written the pose; lower stages first.
    virtual void AfterAnimation() {}
    virtual int poseStage() const { return 0; }
};

}  // namespace vb
