/*
 * Puts a loaded world advertisement where its placement stands. The base class calls this once the
 * advertisement exists and sets the scale itself afterwards, so only parent, position and rotation
 * are handled here.
 */
#include "kit/ingameads/BLGoogleImmersiveAd3DPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Brightloop {

VB_COMPONENT(BLGoogleImmersiveAd3DPlacement);

void BLGoogleImmersiveAd3DPlacement::SetCustomTransform(vb::GameObject* ad) {
    vb::Transform* t = transform();
    if (vb::Transform* parent = t->parent()) {
        // Parenting comes first because the local position and rotation copied next are relative
        // to that shared parent.
        ad->transform()->SetParent(parent, false);
        ad->transform()->SetLocalPositionAndRotation(t->localPosition(), t->localRotation());
    } else {
        ad->transform()->SetPositionAndRotation(t->position(), t->rotation());
    }
}

}  // namespace Brightloop
