/*
 * Registers the component; its link to the hoop is handled inline.
 */
#include "mechanics/HoopTrigger.h"

#include "engine/core/TypeRegistry.h"
#include "mechanics/BasketballHoop.h"

namespace Pellow {

VB_COMPONENT(HoopTrigger);

}  // namespace Pellow
