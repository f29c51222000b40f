/*
 * Looks up the character and prop setup for a level type by a linear search, with a fallback entry
 * stored beside the list.
 */
#include "foundation/config/LevelMechanicFinder.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(LevelMechanicFinder);

void LevelMechanicFinder::Serialize(vb::FieldIO& io) {
    io("LevelMechanicConfigs", LevelMechanicConfigs);
    io("FallbackConfig", FallbackConfig);
}

LevelMechanicConfig* LevelMechanicFinder::FetchLevelMechanicConfig(LevelType levelType) const {
    for (LevelMechanicConfig* config : LevelMechanicConfigs)
        if (config && config->LevelType == levelType) return config;
    // Reached when the list is empty, too; null slots were skipped above.
    vb::Log::Error("Error fetching config, using fallback");
    return FallbackConfig;
}

}  // namespace Pellow
