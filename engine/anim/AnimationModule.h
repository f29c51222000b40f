#pragma once
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

namespace vb {

class Animator;
class Component;
class PoseProcessor;

// Drives animation each frame. Update (Order 20, after routines and tweens, so that what they change
// this frame shows): pose processors' BeforeAnimation, then every enabled animator advances and writes
// its pose. LateUpdate (after the components' LateUpdate): pose processors' AfterAnimation by stage
// (limb IK at stage 10, then the ragdoll puppet's mapping at stage 20).
class AnimationModule final : public EngineModule {
public:
    int Order() const override { return 20; }
    void Update() override;
    void LateUpdate() override;
    void OnEngineReset() override;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    void Register(Component* owner, PoseProcessor* processor);
    void Unregister(PoseProcessor* processor);

private:
    struct Processor {
        Ref<Component> owner;
        PoseProcessor* processor;
    };
    std::vector<Ref<Animator>> _animators;
    std::vector<Processor> _processors;
};

}  // namespace vb
