#pragma once
#include <memory>

#include "engine/tween/Ease.h"

namespace vb {
class Transform;
class Tween;
}  // namespace vb

namespace Pellow {

// The sideways slides of the daily-rewards screens. On an interface rectangle the x is its anchored
// position (the layout places it from that), otherwise the local position.
class DailyRewardsSlide {
public:
    static float X(vb::Transform* transform);
    static void SetX(vb::Transform* transform, float x);
    // Moves the x to `x` in whole units (it snaps to integers on the way), with an elastic ease of the
    // given period. Targets the transform.
    static std::shared_ptr<vb::Tween> MoveX(vb::Transform* transform, float x, float seconds, vb::Ease ease,
                                            float period);
};

}  // namespace Pellow
