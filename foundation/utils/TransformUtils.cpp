/*
 * Clears out a transform by passing its children's game objects to the engine's destroy call; a
 * null parent is ignored.
 */
#include "foundation/utils/TransformUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Pellow {

void TransformUtils::DestoryAllChildren(vb::Transform* transform) {
    if (!transform) return;
    for (int i = transform->childCount() - 1; i >= 0; --i) vb::Destroy(transform->GetChild(i)->gameObject());
}

}  // namespace Pellow
