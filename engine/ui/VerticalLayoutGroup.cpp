/*
 * Makes the column layout a component; its methods are in the header.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(VerticalLayoutGroup);

}  // namespace vb
