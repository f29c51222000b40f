#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace vb {
class Component;
class Tween;
}  // namespace vb

namespace Brightloop {

// Height animations of interface rectangles, on unscaled time so that they run while the game is
// paused. One animation per rectangle: a new one stops the running one and starts from the height
// it reached.
class ViewAnimation {
public:
    // Animates the height of the component's rectangle to `targetHeight` over `duration` seconds,
    // linearly; `step` runs after each frame's height (the last with the target height), not after the
    // final exact set.
    static void AnimateRectHeight(vb::Component* component, float targetHeight, float duration,
                                  std::function<void()> step = {});
    // Whether the rectangle of the component has a running animation.
    static bool IsAnimating(const vb::Component* component);
    static size_t runningCount() { return _heightAnimations.size(); }

private:
    static std::map<int64_t, std::shared_ptr<vb::Tween>> _heightAnimations;
};

}  // namespace Brightloop
