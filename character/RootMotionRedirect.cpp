/*
 * Init installs a root motion handler on this object's animator that sends each movement either to
 * the rig's physics body or back to the animator's built-in motion.
 */
#include "character/RootMotionRedirect.h"

#include "character/HumanoidOutfit.h"
#include "character/TargetPosePhysics.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(RootMotionRedirect);

void RootMotionRedirect::Init(HumanoidOutfit* rig) {
    _humanoidOutfit = rig;
    _animator = GetComponent<vb::Animator>();
    if (!_animator) return;
    vb::Ref<RootMotionRedirect> self(this);
    // The animator calls its handler only for updates that apply root motion.
    _animator->SetRootMotionHandler([self](vb::Animator& a) {
        if (self)
            self->OnAnimatorMove(a);
        else
            a.ApplyBuiltinRootMotion();
    });
}

void RootMotionRedirect::OnAnimatorMove(vb::Animator& animator) {
    HumanoidOutfit* rig = _humanoidOutfit.get();
    TargetPosePhysics* body = rig ? rig->TargetPosePhysics() : nullptr;
    // The deltas come from the rig's animator, which need not be the one that called. Without a
    // rig there is no body either, so the built-in motion applies.
    vb::Animator* rigAnimator = rig ? rig->animator() : &animator;
    if (body && body->PhysicsActive() && rigAnimator) {
        body->ApplyRootMotion(rigAnimator->deltaPosition(), rigAnimator->deltaRotation());
        return;
    }
    animator.ApplyBuiltinRootMotion();
}

void RootMotionRedirect::OnDestroy() {
    // The replacement captures nothing, so it stays valid after this component is gone.
    if (_animator) _animator->SetRootMotionHandler([](vb::Animator& a) { a.ApplyBuiltinRootMotion(); });
}

}  // namespace Pellow
