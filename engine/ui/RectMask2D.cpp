/*
 * Registers the component type, which has no fields or methods of its own.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(RectMask2D);

}  // namespace vb
