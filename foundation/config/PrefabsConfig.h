#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace Pellow {

// Object templates (by prefab name) that code instantiates: AI opponents and vehicle effects.
class PrefabsConfig : public vb::DataAsset {
public:
    std::string CharacterPrefab;
    std::string AiControllerPrefab;
    std::string TireTrackPrefab;
    std::string EngineFirePrefab;
    std::string VehicleExplode;
    std::string FlameTrail;
    std::string WendleTrack;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
