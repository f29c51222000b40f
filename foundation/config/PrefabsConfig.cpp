/*
 * Stores the names of the prefabs, tracks and effects under one key each. The keys do not all end
 * in Prefab, so copy them exactly when editing data.
 */
#include "foundation/config/PrefabsConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(PrefabsConfig);

void PrefabsConfig::Serialize(vb::FieldIO& io) {
    io("CharacterPrefab", CharacterPrefab);
    io("AiControllerPrefab", AiControllerPrefab);
    io("TireTrackPrefab", TireTrackPrefab);
    io("EngineFirePrefab", EngineFirePrefab);
    io("VehicleExplode", VehicleExplode);
    io("FlameTrail", FlameTrail);
    io("WendleTrack", WendleTrack);
}

}  // namespace Pellow
