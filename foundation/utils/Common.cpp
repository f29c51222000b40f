/*
 * Sets a layer on an object, then recurses through its transform's children, parents first; a null
 * object ends the call.
 */
#include "foundation/utils/Common.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Pellow {

void Common::SetLayerRecursively(vb::GameObject* obj, int newLayer) {
    if (!obj) return;
    obj->SetLayer(newLayer);
    vb::Transform* t = obj->transform();
    for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), newLayer);
}

}  // namespace Pellow
