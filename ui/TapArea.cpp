/*
 * Turns pointer-down and pointer-up events into onPress and onRelease, dropping the event data.
 */
#include "ui/TapArea.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(TapArea);

void TapArea::OnPointerDown(vb::PointerEventData&) { onPress.Invoke(); }
void TapArea::OnPointerUp(vb::PointerEventData&) { onRelease.Invoke(); }

}  // namespace Pellow
