#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace vb {
class Graphic;
class RectTransform;
}  // namespace vb

namespace Brightloop {

// A handle that drags `target` within its parent and tells a tap from a drag: released without a
// drag it raises Clicked, after one FinishedDragging.
class UIDrag : public vb::Component,
               public vb::IPointerDownHandler,
               public vb::IDragHandler,
               public vb::IPointerUpHandler {
public:
    vb::Ref<vb::RectTransform> target;
    // The handle's picture (an image or an icon).
    vb::Ref<vb::Graphic> Image;
    vb::Event<> FinishedDragging;
    vb::Event<> Clicked;

    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    void OnPointerDown(vb::PointerEventData& data) override;
    void OnDrag(vb::PointerEventData& data) override;
    void OnPointerUp(vb::PointerEventData& data) override;

    vb::RectTransform* TargetParent() const;
    bool isDragging() const { return _isDragging; }

private:
    bool ToParentPoint(vb::Vector2 screenPoint, vb::Vector2& out) const;

    bool _isDragging = false;
    vb::Vector2 _dragPrevLocalPoint;
};

}  // namespace Brightloop
