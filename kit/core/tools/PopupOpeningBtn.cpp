/*
 * Registers the marker component with the engine so it can be attached.
 */
#include "kit/core/tools/PopupOpeningBtn.h"

#include "engine/core/TypeRegistry.h"

namespace Brightloop {
VB_COMPONENT(PopupOpeningBtn);
}
