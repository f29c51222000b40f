/*
 * Finds the scroll view in Awake and resets it by setting its normalized vertical position to 1,
 * the top.
 */
#include "ui/widgets/ResetScrollPanel.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/ScrollRect.h"

namespace Pellow {

VB_COMPONENT(ResetScrollPanel);

void ResetScrollPanel::Awake() {
    scroll = GetComponent<vb::ScrollRect>();
    Reset();
}

void ResetScrollPanel::Reset() {
    if (scroll) scroll->SetVerticalNormalizedPosition(1);
}

}  // namespace Pellow
