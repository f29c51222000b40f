#pragma once
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace Pellow {

// A surface that reports when a finger goes down on it and when that finger lifts.
class TapArea : public vb::Component, public vb::IPointerDownHandler, public vb::IPointerUpHandler {
public:
    void OnPointerDown(vb::PointerEventData& data) override;
    void OnPointerUp(vb::PointerEventData& data) override;

    vb::UIEvent<> onPress;
    vb::UIEvent<> onRelease;
};

}  // namespace Pellow
