#pragma once
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/tween/Tweener.h"

namespace vb {
class CanvasGroup;
class Graphic;
class LayoutElement;
class RectTransform;
}  // namespace vb

namespace Pellow {

// Tweens of interface elements. Each is targeted at its element, so killing the element's tweens
// stops it, and it dies with the element.
class UITweens {
public:
    static std::shared_ptr<vb::Tweener<vb::Vector2>> AnchorPos(vb::RectTransform* rect, vb::Vector2 to, float seconds);
    static std::shared_ptr<vb::Tweener<float>> AnchorPosY(vb::RectTransform* rect, float to, float seconds);
    static std::shared_ptr<vb::Tweener<vb::Vector2>> MinSize(vb::LayoutElement* element, vb::Vector2 to, float seconds);
    static std::shared_ptr<vb::Tweener<float>> Fade(vb::Graphic* graphic, float to, float seconds);
    static std::shared_ptr<vb::Tweener<float>> Fade(vb::CanvasGroup* group, float to, float seconds);
    // Shakes the anchored position about where it is now, `vibrato` moves a second, each in a direction
    // up to `randomness` degrees off the reverse of the last; the swing fades out when asked.
    static std::shared_ptr<vb::Tweener<float>> ShakeAnchorPos(vb::RectTransform* rect, float seconds, float strength,
                                                              int vibrato, float randomness, bool fadeOut);
};

}  // namespace Pellow
