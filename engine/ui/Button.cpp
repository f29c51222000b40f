/*
 * Raises onClick for a press while the button is active and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(Button);

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace vb
