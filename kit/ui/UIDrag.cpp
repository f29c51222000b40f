/*
 * Turns pointer events into movement of the target and a closing event. Pointer down stores a
 * start point, each drag adds the distance from the stored point and replaces it, and pointer up
 * picks the event by whether a drag moved the target.
 */
#include "kit/ui/UIDrag.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Brightloop {

VB_COMPONENT(UIDrag);

void UIDrag::Serialize(vb::FieldIO& io) {
    io("target", target);
    io("Image", Image);
}

void UIDrag::CheckData(std::vector<std::string>& problems) const {
    if (!target) problems.push_back("field 'target': no rectangle to drag");
}

vb::RectTransform* UIDrag::TargetParent() const {
    vb::RectTransform* t = target.get();
    return t ? t->parentRectTransform() : nullptr;
}

bool UIDrag::ToParentPoint(vb::Vector2 screenPoint, vb::Vector2& out) const {
    vb::RectTransform* parent = TargetParent();
    if (!parent) return false;
    // The parent's space stays put while the target moves, so successive points remain comparable.
    out = parent->WorldToLocal(screenPoint);
    return true;
}

void UIDrag::OnPointerDown(vb::PointerEventData& data) {
    _isDragging = false;
    vb::Vector2 p;
    if (ToParentPoint(data.position, p)) _dragPrevLocalPoint = p;
}

void UIDrag::OnDrag(vb::PointerEventData& data) {
    vb::Vector2 p;
    if (!ToParentPoint(data.position, p)) return;
    vb::RectTransform* t = target.get();
    // With a previous point of (10, 5) and a new one of (14, 5), the target moves by (4, 0).
    t->SetAnchoredPosition(t->anchoredPosition() + (p - _dragPrevLocalPoint));
    _isDragging = true;
    _dragPrevLocalPoint = p;
}

void UIDrag::OnPointerUp(vb::PointerEventData&) {
    if (_isDragging) FinishedDragging.Invoke();
    else Clicked.Invoke();
    // Reset after the event, so listeners still read isDragging() as true when a drag ends.
    _isDragging = false;
}

}  // namespace Brightloop
