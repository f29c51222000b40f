#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: tuning of the attempt: gravity, timings, lean and jump. Loaded through the configuration registry.
class GameConfig : public vb::DataAsset {};

}  // namespace Pellow
