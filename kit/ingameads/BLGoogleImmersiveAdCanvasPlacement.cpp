/*
 * Lays a loaded advertisement over its canvas placement by copying parent, rotation and, where
 * both have one, the rectangle layout. The base class sets the scale afterwards.
 */
#include "kit/ingameads/BLGoogleImmersiveAdCanvasPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Brightloop {

VB_COMPONENT(BLGoogleImmersiveAdCanvasPlacement);

void BLGoogleImmersiveAdCanvasPlacement::SetCustomTransform(vb::GameObject* ad) {
    vb::Transform* t = transform();
    if (vb::Transform* parent = t->parent()) {
        ad->transform()->SetParent(parent, false);
        ad->transform()->SetLocalRotation(t->localRotation());
    } else {
        // With no parent the placement's world rotation serves as the local one, which is the same
        // thing for an object at the root.
        ad->transform()->SetLocalRotation(t->rotation());
    }
    // Anchors and pivot can be copied only when both objects carry a RectTransform. If just the
    // placement has one, its plain local position is used instead.
    auto* from = dynamic_cast<vb::RectTransform*>(t);
    auto* to = dynamic_cast<vb::RectTransform*>(ad->transform());
    if (from && to) {
        to->SetAnchorMax(from->anchorMax());
        to->SetAnchorMin(from->anchorMin());
        to->SetPivot(from->pivot());
        // The anchored position is measured from the anchors and pivot, so it is set after them.
        to->SetAnchoredPosition(from->anchoredPosition());
    } else if (from) {
        ad->transform()->SetLocalPosition(t->localPosition());
    }
}

}  // namespace Brightloop
