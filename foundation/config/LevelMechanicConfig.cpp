/*
 * Stores which character and prop belong to a level type, passing each field by reference under
 * its own key.
 */
#include "foundation/config/LevelMechanicConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(LevelMechanicConfig);

void LevelMechanicConfig::Serialize(vb::FieldIO& io) {
    io("LevelType", LevelType);
    io("LevelMechanicCharacter", LevelMechanicCharacter);
    io("LevelMechanicProp", LevelMechanicProp);
}

}  // namespace Pellow
