#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: prefab references for AI figures and vehicle visuals. Loaded through the configuration registry.
class PrefabsConfig : public vb::DataAsset {};

}  // namespace Pellow
