/*
 * Works out what the enabled groups on an object and its ancestors add up to. The three queries
 * walk the same way, from the object up to the root, skipping disabled groups and stopping at the
 * first group that ignores its parents. Nothing is cached, so a changed group counts from the next
 * query on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(CanvasGroup);

void CanvasGroup::Serialize(FieldIO& io) {
    io("alpha", _alpha);
    io("interactable", _interactable);
    io("blocksRaycasts", _blocksRaycasts);
    io("ignoreParentGroups", _ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    for (; go; go = go->parentObject())
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->_interactable) return false;
            if (g->_ignoreParentGroups) return true;
        }
    return true;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
    for (; go; go = go->parentObject())
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->_blocksRaycasts) return false;
            if (g->_ignoreParentGroups) return true;
        }
    return true;
}

float CanvasGroup::Alpha(const GameObject* go) {
    float a = 1.0f;
    for (; go; go = go->parentObject())
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Multiplied before the ignore test, so a group that ignores its parents still applies
            // its own alpha: 0.5 under 0.8 gives 0.4, or 0.5 if the lower one ignores parents.
            a *= g->_alpha;
            if (g->_ignoreParentGroups) return a;
        }
    return a;
}

}  // namespace vb
