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
        ad->transform()->SetLocalRotation(t->rotation());
    }
    // The rectangle sits beside the transform: anchors, pivot and the anchored position in 3D
    // (the rectangle's x and y, the transform's own z).
    auto* from = GetComponent<vb::RectTransform>();
    auto* to = ad->GetComponent<vb::RectTransform>();
    if (!from) return;
    if (to) {
        to->SetAnchorMax(from->anchorMax());
        to->SetAnchorMin(from->anchorMin());
        to->SetPivot(from->pivot());
        to->SetAnchoredPosition(from->anchoredPosition());
    }
    vb::Vector3 local = ad->transform()->localPosition();
    ad->transform()->SetLocalPosition(vb::Vector3(to ? local.x : t->localPosition().x, to ? local.y : t->localPosition().y,
                                                  t->localPosition().z));
}

}  // namespace Brightloop
