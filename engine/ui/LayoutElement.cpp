/*
 * Stores the hand-set sizes, the priority and the ignore flag by field name, without range checks,
 * so a negative size keeps its meaning of no opinion.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(LayoutElement);

void LayoutElement::Serialize(FieldIO& io) {
    io("ignoreLayout", _ignoreLayout);
    io("minWidth", _minWidth);
    io("minHeight", _minHeight);
    io("preferredWidth", _preferredWidth);
    io("preferredHeight", _preferredHeight);
    io("flexibleWidth", _flexibleWidth);
    io("flexibleHeight", _flexibleHeight);
    io("layoutPriority", _layoutPriority);
}

}  // namespace vb
