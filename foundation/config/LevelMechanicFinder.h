#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: character and prop by level type. Loaded through the configuration registry.
class LevelMechanicFinder : public vb::DataAsset {};

}  // namespace Pellow
