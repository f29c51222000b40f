/*
 * Keeps one process-wide list of rectangles and lays them out on demand, in the order they were
 * registered.
 */
#include "kit/ui/RMLayoutBuilder.h"

#include <algorithm>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Brightloop {

std::vector<vb::Ref<vb::RectTransform>> RMLayoutBuilder::LayoutTransforms;

void RMLayoutBuilder::RegisterLayoutForRebuild(vb::RectTransform* rect) {
    if (!rect) return;
    // Compared by address, so initializing popups again does not make a rectangle rebuild twice.
    bool known = std::any_of(LayoutTransforms.begin(), LayoutTransforms.end(),
                             [rect](const vb::Ref<vb::RectTransform>& r) { return r.get() == rect; });
    if (!known) LayoutTransforms.emplace_back(rect);
}

void RMLayoutBuilder::RebuildLayout() {
    for (auto& ref : LayoutTransforms)
        if (vb::RectTransform* rect = ref.get()) vb::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
}

}  // namespace Brightloop
