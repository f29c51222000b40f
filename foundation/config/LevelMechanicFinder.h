#pragma once
#include <vector>

#include "engine/core/DataAsset.h"
#include "foundation/config/LevelMechanicConfig.h"

namespace Pellow {

// The character and prop of each kind of level, and the entry used when a kind has none.
class LevelMechanicFinder : public vb::DataAsset {
public:
    std::vector<LevelMechanicConfig*> LevelMechanicConfigs;
    LevelMechanicConfig* FallbackConfig = nullptr;

    // The first entry, in list order, of the level type; else FallbackConfig (which may be unset), with
    // an error.
    LevelMechanicConfig* FetchLevelMechanicConfig(LevelType levelType) const;

    void Serialize(vb::FieldIO& io) override;
};

}  // namespace Pellow
