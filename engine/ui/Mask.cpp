/*
 * Registers the component and stores its one flag; no clipping is done here.
 */
#include "engine/ui/Mask.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(Mask);

void Mask::Serialize(FieldIO& io) { io("showMaskGraphic", _showMaskGraphic); }

}  // namespace vb
