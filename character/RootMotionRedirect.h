#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class Animator;
}

namespace Pellow {

class HumanoidOutfit;

// Sits on the animated model and takes its root motion over: while the rig's target-pose body is
// active the motion moves that body; otherwise the animator moves the model as it would by itself.
class RootMotionRedirect : public vb::Component {
public:
    void Init(HumanoidOutfit* rig);
    void OnDestroy() override;

private:
    void OnAnimatorMove(vb::Animator& animator);

    vb::Ref<HumanoidOutfit> _humanoidOutfit;
    vb::Ref<vb::Animator> _animator;
};

}  // namespace Pellow
