/*
 * Searches a transform tree by name with a queue instead of recursion; a null parent leaves the
 * queue empty and ends as not found.
 */
#include "foundation/utils/TransformDeepChildExtension.h"

#include <deque>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Pellow {

vb::Transform* TransformDeepChildExtension::FindDeepChild(vb::Transform* aParent, const std::string& aName) {
    std::deque<vb::Transform*> queue;
    if (aParent) queue.push_back(aParent);
    while (!queue.empty()) {
        vb::Transform* c = queue.front();
        queue.pop_front();
        if (c->name() == aName) return c;
        // Children join at the back, so a whole level is checked before the next.
        for (int i = 0; i < c->childCount(); ++i) queue.push_back(c->GetChild(i));
    }
    vb::Log::Error("No object found from FindDeepChild");
    return nullptr;
}

}  // namespace Pellow
