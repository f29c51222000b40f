#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace vb {
class RectTransform;
}

namespace Brightloop {

// Rectangles whose layout the kit rebuilds at once after its popups change.
class RMLayoutBuilder {
public:
    static std::vector<vb::Ref<vb::RectTransform>> LayoutTransforms;

    // Each rectangle once.
    static void RegisterLayoutForRebuild(vb::RectTransform* rect);
    // Lays out every registered rectangle still present.
    static void RebuildLayout();
};

}  // namespace Brightloop
