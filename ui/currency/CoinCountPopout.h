#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class CanvasGroup;
class Text;
}  // namespace vb

namespace Pellow {

// The "+n" label that pops out of a completed objective and then fades. Follows the game's time scale.
class CoinCountPopout : public vb::Component {
public:
    static constexpr float cPopDuration = 0.5f;
    static constexpr float cFadeDelay = 1.0f;
    static constexpr float cFadeDuration = 1.0f;
    static constexpr float cStartScale = 0.5f;

    void Serialize(vb::FieldIO& io) override;

    // Hides the label.
    void Reset();
    // Writes "+count" and pops the label out to full size (overshooting a little), then fades it.
    // Starting again while a pop runs leaves the earlier tweens running.
    void Init(int count);
    // After a second, fades the label out over a second.
    void FadeOut();

    vb::Text* coinCount() const { return _coinCount.get(); }
    vb::CanvasGroup* canvasGroup() const { return _canvasGroup.get(); }

private:
    vb::Ref<vb::Text> _coinCount;
    vb::Ref<vb::CanvasGroup> _canvasGroup;
};

}  // namespace Pellow
