/*
 * Each enable snaps the object to its start scale and tweens it to 1, and can bring a canvas group
 * on the same object from clear to opaque alongside.
 */
#include "ui/widgets/AnimateOnEnable.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/widgets/UITweens.h"

namespace Pellow {

VB_COMPONENT(AnimateOnEnable);

void AnimateOnEnable::Serialize(vb::FieldIO& io) {
    io("_duration", _duration);
    io("_startDelay", _startDelay);
    io("_startScale", _startScale);
    io("_easeType", _easeType);
    io("_fadeIn", _fadeIn);
    io("_fadeDuration", _fadeDuration);
}

void AnimateOnEnable::OnEnable() {
    // Set at once, so the object already stands at the start scale while the delay runs.
    transform()->SetLocalScale(vb::Vector3::one() * _startScale);
    vb::DOScale(transform(), 1.0f, _duration)->SetEase(_easeType).SetDelay(_startDelay);
    if (!_fadeIn) return;
    auto* group = GetComponent<vb::CanvasGroup>();
    // The scale tween has been started by now, so a missing group costs just the fade.
    if (!group) {
        vb::Log::Error("Trying to fade in on object that has no canvas group");
        return;
    }
    group->SetAlpha(0);
    UITweens::Fade(group, 1, _fadeDuration)->SetDelay(_startDelay);
}

}  // namespace Pellow
