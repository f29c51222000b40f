/*
 * VB_COMPONENT is all that is needed here; the methods are inline in the header.
 */
#include "mechanics/WendleSplineTrigger.h"

#include "engine/core/TypeRegistry.h"
#include "mechanics/WendleSplineGenerator.h"

namespace Pellow {

VB_COMPONENT(WendleSplineTrigger);

}  // namespace Pellow
