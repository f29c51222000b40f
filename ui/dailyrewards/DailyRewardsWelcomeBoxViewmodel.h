#pragma once
#include <memory>

#include "ui/Popup.h"

namespace vb {
class Sequence;
}

namespace Pellow {

// The small welcome box that slides across the screen (in, a pause, out) before the daily-rewards
// popup slides in.
class DailyRewardsWelcomeBoxViewmodel : public Popup {
public:
    // Where the box waits, off the left edge, and where it leaves to.
    static constexpr float cOffscreenX = -1500.0f;
    static constexpr float cExitX = 1500.0f;
    static constexpr float cSlideSeconds = 0.5f;
    static constexpr float cHoldSeconds = 0.5f;
    // The elastic period of the slides (the popup's slide uses it too).
    static constexpr float cElasticPeriod = 0.5f;

    void Show() override;
    void Hide() override;

    bool Sliding() const;

private:
    std::shared_ptr<vb::Sequence> _slide;
};

}  // namespace Pellow
