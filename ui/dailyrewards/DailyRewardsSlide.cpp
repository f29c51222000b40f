/*
 * Reads, sets and tweens the horizontal place of a transform. MoveX builds its tween on X and
 * SetX, so interface rectangles and plain transforms slide alike. The transform must not be null
 * and has to outlive the tween, which holds it as a plain pointer.
 */
#include "ui/dailyrewards/DailyRewardsSlide.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

float DailyRewardsSlide::X(vb::Transform* transform) {
    if (auto* rect = transform->gameObject()->GetComponent<vb::RectTransform>()) return rect->anchoredPosition().x;
    return transform->localPosition().x;
}

void DailyRewardsSlide::SetX(vb::Transform* transform, float x) {
    if (auto* rect = transform->gameObject()->GetComponent<vb::RectTransform>()) {
        vb::Vector2 p = rect->anchoredPosition();
        p.x = x;
        rect->SetAnchoredPosition(p);
        return;
    }
    vb::Vector3 p = transform->localPosition();
    p.x = x;
    transform->SetLocalPosition(p);
}

std::shared_ptr<vb::Tween> DailyRewardsSlide::MoveX(vb::Transform* transform, float x, float seconds, vb::Ease ease,
                                                    float period) {
    // The value is rounded as it is written: an elastic swing to -3.6 places the transform at -4.
    auto tween = vb::Tween::To<float>([transform] { return X(transform); },
                                      [transform](float value) { SetX(transform, std::round(value)); }, x, seconds);
    tween->SetEase(ease, 1.70158f, period).SetTarget(static_cast<vb::Object*>(transform));
    return tween;
}

}  // namespace Pellow
