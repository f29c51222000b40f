/*
 * Registers the touch surface component; its press handling is inline in the class.
 */
#include "ui/pinatas/PinataTouchSurface.h"

#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(PinataTouchSurface);

}  // namespace Pellow
