/*
 * Builds tweens from a getter and a setter that work directly on an interface element. The lambdas
 * hold plain pointers, so each tween is also given its element as target, which ties the two
 * together. Callers get the tween back and can go on to set its easing. The element must not be
 * null.
 */
#include "ui/widgets/UITweens.h"

#include <cmath>

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Pellow {

std::shared_ptr<vb::Tweener<vb::Vector2>> UITweens::AnchorPos(vb::RectTransform* rect, vb::Vector2 to, float seconds) {
    auto t = vb::Tween::To<vb::Vector2>([rect] { return rect->anchoredPosition(); },
                                        [rect](const vb::Vector2& p) { rect->SetAnchoredPosition(p); }, to, seconds);
    t->SetTarget(rect);
    return t;
}

std::shared_ptr<vb::Tweener<float>> UITweens::AnchorPosY(vb::RectTransform* rect, float to, float seconds) {
    auto t = vb::Tween::To<float>([rect] { return rect->anchoredPosition().y; },
                                  [rect](float y) { rect->SetAnchoredPosition({rect->anchoredPosition().x, y}); }, to,
                                  seconds);
    t->SetTarget(rect);
    return t;
}

std::shared_ptr<vb::Tweener<vb::Vector2>> UITweens::MinSize(vb::LayoutElement* element, vb::Vector2 to, float seconds) {
    auto t = vb::Tween::To<vb::Vector2>(
        [element] { return vb::Vector2(std::max(0.0f, element->minWidth()), std::max(0.0f, element->minHeight())); },
        [element](const vb::Vector2& s) {
            element->SetMinWidth(s.x);
            element->SetMinHeight(s.y);
        },
        to, seconds);
    t->SetTarget(element);
    return t;
}

std::shared_ptr<vb::Tweener<float>> UITweens::Fade(vb::Graphic* graphic, float to, float seconds) {
    auto t = vb::Tween::To<float>([graphic] { return graphic->color().a; },
                                  [graphic](float a) {
                                      // Reads the colour afresh at each step, so a change of red,
                                      // green or blue made during the fade is kept.
                                      vb::Color c = graphic->color();
                                      graphic->SetColor({c.r, c.g, c.b, a});
                                  },
                                  to, seconds);
    t->SetTarget(graphic);
    return t;
}

std::shared_ptr<vb::Tweener<float>> UITweens::Fade(vb::CanvasGroup* group, float to, float seconds) {
    auto t = vb::Tween::To<float>([group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, to,
                                  seconds);
    t->SetTarget(group);
    return t;
}

std::shared_ptr<vb::Tweener<float>> UITweens::ShakeAnchorPos(vb::RectTransform* rect, float seconds, float strength,
                                                             int vibrato, float randomness, bool fadeOut) {
    // The shake returns to the position held at this call; started during another move, it takes
    // that passing position as home.
    const vb::Vector2 home = rect->anchoredPosition();
    // At 10 moves a second, 0.5 s gives 5 moves. The minimum of one covers very short shakes.
    const int moves = std::max(1, static_cast<int>(std::lround(vibrato * seconds)));
    // The tween runs a bare progress from 0 to 1. Getter and setter share the value, and it has to
    // outlive this function.
    auto progress = std::make_shared<float>(0.0f);
    auto t = vb::Tween::To<float>(
        [progress] { return *progress; },
        [rect, home, moves, strength, randomness, fadeOut, progress](float p) {
            *progress = p;
            // Lands exactly on home. Without the fade the swing is still at full strength here,
            // and the element would stay displaced.
            if (p >= 1.0f) {
                rect->SetAnchoredPosition(home);
                return;
            }
            // Each move turns by 180 degrees give or take the randomness (a fixed walk, so a shake repeats).
            int step = static_cast<int>(p * moves);
            float angle = 0;
            // The angle is summed from the first move each time, so it depends on the progress
            // alone and not on the frame rate. With a randomness of 0 the sums are 180, 360, 540:
            // left, right, left.
            for (int i = 0; i <= step; ++i) angle += 180.0f + randomness * std::sin(12.9898f * static_cast<float>(i + 1));
            // With the fade, a strength of 20 is down to 15 at a progress of 0.25.
            float swing = strength * (fadeOut ? 1.0f - p : 1.0f);
            float rad = angle * 3.14159265f / 180.0f;
            rect->SetAnchoredPosition({home.x + swing * std::cos(rad), home.y + swing * std::sin(rad)});
        },
        1.0f, seconds);
    t->SetTarget(rect);
    return t;
}

}  // namespace Pellow
