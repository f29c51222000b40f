/*
 * Tweens a rectangle's height and keeps the running tweens in a shared map keyed by the
 * rectangle's instance id. Starting a new one takes the old one out of the map, kills it and goes
 * on from the present height. A tween's kill handler drops its own map entry.
 */
#include "kit/ui/ViewAnimation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/RectTransform.h"

namespace Brightloop {

std::map<int64_t, std::shared_ptr<vb::Tween>> ViewAnimation::_heightAnimations;

void ViewAnimation::AnimateRectHeight(vb::Component* component, float targetHeight, float duration,
                                      std::function<void()> step) {
    if (!component) return;
    vb::RectTransform* rect = component->GetComponent<vb::RectTransform>();
    if (!rect) {
        vb::Log::Error("ViewAnimation: " + component->name() + " has no RectTransform to animate");
        return;
    }
    int64_t id = rect->GetInstanceID();
    if (auto running = _heightAnimations.find(id); running != _heightAnimations.end()) {
        // The copy keeps the tween alive once its entry is gone. Erasing before the kill means the
        // kill handler finds nothing left to remove.
        std::shared_ptr<vb::Tween> old = running->second;
        _heightAnimations.erase(running);
        old->Kill();
    }
    vb::Ref<vb::RectTransform> target(rect);
    float start = rect->sizeDelta().y;
    auto setHeight = [target](float h) {
        if (vb::RectTransform* r = target.get()) r->SetSizeDelta({r->sizeDelta().x, h});
    };
    // A zero or negative duration sets the height at once, without a tween and without calling
    // `step`.
    if (duration <= 0) {
        setHeight(targetHeight);
        return;
    }
    // The tween runs a fraction from 0 to 1, not the height itself: from height 100 to 300, a
    // fraction of 0.25 gives 150.
    auto fraction = std::make_shared<float>(0.0f);
    auto tween = vb::Tween::To<float>([fraction] { return *fraction; },
                                      [fraction, setHeight, start, targetHeight](const float& t) {
                                          *fraction = t;
                                          setHeight(t >= 1.0f ? targetHeight : start + (targetHeight - start) * t);
                                      },
                                      1.0f, duration);
    // The kill handler holds a weak pointer, as a shared one would make the tween own itself and
    // never be freed.
    std::weak_ptr<vb::Tween> weak = tween;
    tween->SetEase(vb::Ease::Linear).SetUpdate(true).SetTarget(rect);
    if (step) tween->OnUpdate(step);
    tween->OnComplete([setHeight, targetHeight] { setHeight(targetHeight); });
    tween->OnKill([id, weak] {
        auto it = _heightAnimations.find(id);
        // Removes the entry only if it still holds this tween, so a late kill cannot drop a newer
        // animation of the same rectangle.
        if (it != _heightAnimations.end() && it->second == weak.lock()) _heightAnimations.erase(it);
    });
    _heightAnimations[id] = tween;
}

bool ViewAnimation::IsAnimating(const vb::Component* component) {
    if (!component) return false;
    vb::RectTransform* rect = component->GetComponent<vb::RectTransform>();
    return rect && _heightAnimations.count(rect->GetInstanceID()) > 0;
}

}  // namespace Brightloop
