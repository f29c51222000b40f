/*
 * Sets its own rectangle's size, separately for each axis, to the minimum or preferred size that
 * LayoutRebuilder reports for that rectangle.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace vb {

VB_COMPONENT(ContentSizeFitter);

void ContentSizeFitter::Serialize(FieldIO& io) {
    io("horizontalFit", _horizontal);
    io("verticalFit", _vertical);
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? _horizontal : _vertical;
    auto* rt = GetComponent<RectTransform>();
    // An unconstrained axis is left untouched, so its size can still be set by hand or by another
    // controller.
    if (mode == FitMode::Unconstrained || !rt) return;
    float size = mode == FitMode::MinSize ? LayoutRebuilder::GetMinSize(rt, axis) : LayoutRebuilder::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace vb
