/*
 * Serializes the GraphicsConfig fields through the base call, then the style's own ID.
 */
#include "foundation/config/VisualsConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(VisualsConfig);

void VisualsConfig::Serialize(vb::FieldIO& io) {
    GraphicsConfig::Serialize(io);
    io("ID", ID);
}

}  // namespace Pellow
