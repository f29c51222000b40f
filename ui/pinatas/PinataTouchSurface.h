#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIEvent.h"

namespace Pellow {

// A surface that reports where a finger goes down on it (screen pixels, y up).
class PinataTouchSurface : public vb::Component, public vb::IPointerDownHandler {
public:
    void OnPointerDown(vb::PointerEventData& data) override { onPress.Invoke(data.position); }

    vb::UIEvent<vb::Vector2> onPress;
};

}  // namespace Pellow
