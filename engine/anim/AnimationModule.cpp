/*
 * Runs the registered pose processors and animators once a frame. Update first drops entries whose
 * component is gone, then calls BeforeAnimation and the animators; LateUpdate calls
 * AfterAnimation. Each pass walks a copy of its list, so a call that registers or unregisters
 * something cannot upset the iteration.
 */
#include "engine/anim/AnimationModule.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/PoseProcessor.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace vb {

// A second registration is ignored, so that an animator is not advanced twice in a frame.
void AnimationModule::Register(Animator* animator) {
    for (auto& a : _animators)
        if (a.get() == animator) return;
    _animators.emplace_back(animator);
}

void AnimationModule::Unregister(Animator* animator) {
    std::erase_if(_animators, [animator](const Ref<Animator>& a) { return !a || a.get() == animator; });
}

void AnimationModule::Register(Component* owner, PoseProcessor* processor) {
    // An entry with a dead owner does not count as a duplicate, since a new processor may have the
    // same address.
    for (auto& p : _processors)
        if (p.processor == processor && p.owner) return;
    _processors.push_back({owner, processor});
    // The stage is read only here, so a stage that changes later has no effect until another
    // processor registers.
    std::stable_sort(_processors.begin(), _processors.end(), [](const Processor& a, const Processor& b) {
        return a.owner && b.owner && a.processor->poseStage() < b.processor->poseStage();
    });
}

void AnimationModule::Unregister(PoseProcessor* processor) {
    std::erase_if(_processors, [processor](const Processor& p) { return !p.owner || p.processor == processor; });
}

void AnimationModule::Update() {
    std::erase_if(_processors, [](const Processor& p) { return !p.owner; });
    std::erase_if(_animators, [](const Ref<Animator>& a) { return !a; });
    auto processors = _processors;
    for (auto& p : processors)
        if (Component* c = p.owner.get(); c && c->isActiveAndEnabled())
            Engine::Guarded(c, "BeforeAnimation", [&] { p.processor->BeforeAnimation(); });
    auto animators = _animators;
    float dt = Time::deltaTime();
    for (auto& a : animators)
        if (Animator* anim = a.get(); anim && anim->isActiveAndEnabled())
            Engine::Guarded(anim, "Animator", [&] { anim->Evaluate(dt); });
}

void AnimationModule::LateUpdate() {
    auto processors = _processors;
    for (auto& p : processors)
        if (Component* c = p.owner.get(); c && c->isActiveAndEnabled())
            Engine::Guarded(c, "AfterAnimation", [&] { p.processor->AfterAnimation(); });
}

void AnimationModule::OnEngineReset() {
    _animators.clear();
    _processors.clear();
}

}  // namespace vb
