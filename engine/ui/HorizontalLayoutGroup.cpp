/*
 * Holds the VB_COMPONENT entry for HorizontalLayoutGroup, whose methods are inline in its header.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(HorizontalLayoutGroup);

}  // namespace vb
