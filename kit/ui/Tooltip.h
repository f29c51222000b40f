/*
 * Declares a timed message whose text and frame are optional references, checked before use.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vb {
class RectTransform;
class Text;
}  // namespace vb

namespace Brightloop {

// A message shown for a while.
class Tooltip : public vb::Component {
public:
    vb::Ref<vb::Text> TooltipText;
    vb::Ref<vb::RectTransform> TooltipTransform;

    void Serialize(vb::FieldIO& io) override;
    void Update() override;
    void ShowTooltip(const std::string& message, float duration);
    void HideTooltip();

private:
    void Layout();
    // Seconds left until hiding; negative means no countdown, which is why Update returns early
    // then.
    float _hideIn = -1.0f;
};

}  // namespace Brightloop
