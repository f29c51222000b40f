#pragma once
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace vb {

// A control that raises onClick when tapped while interactable. Code may raise it too
// (onClick.Invoke(), as the back key does for close buttons), or Press() as a tap would.
class Button : public Selectable, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { Press(); }
    // What a tap does: onClick, when active and interactable.
    void Press();

    UIEvent<> onClick;
};

}  // namespace vb
