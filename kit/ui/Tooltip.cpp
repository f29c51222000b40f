/*
 * Shows a message and hides it after a countdown in game time. ShowTooltip starts or restarts the
 * countdown, Update runs it down, and HideTooltip clears it.
 */
#include "kit/ui/Tooltip.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Brightloop {

VB_COMPONENT(Tooltip);

void Tooltip::Serialize(vb::FieldIO& io) {
    io("TooltipText", TooltipText);
    io("TooltipTransform", TooltipTransform);
}

void Tooltip::Layout() {
    // The text is laid out before the frame around it, so the frame can take up the text's new
    // size.
    if (TooltipText)
        if (auto* r = TooltipText->GetComponent<vb::RectTransform>()) vb::LayoutRebuilder::ForceRebuildLayoutImmediate(r);
    if (TooltipTransform) vb::LayoutRebuilder::ForceRebuildLayoutImmediate(TooltipTransform.get());
}

void Tooltip::ShowTooltip(const std::string& message, float duration) {
    gameObject()->SetActive(true);
    if (TooltipText) TooltipText->SetText(message);
    Layout();
    // Replaces any time left: 3 s given with 1 s remaining means 3 s. A negative duration keeps
    // the tooltip up until HideTooltip is called.
    _hideIn = duration;
}

void Tooltip::Update() {
    if (_hideIn < 0) return;
    _hideIn -= vb::Time::deltaTime();
    if (_hideIn <= 0) HideTooltip();
}

void Tooltip::HideTooltip() {
    _hideIn = -1.0f;
    Layout();
    gameObject()->SetActive(false);
}

}  // namespace Brightloop
