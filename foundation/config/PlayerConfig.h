#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the figure's tuning. Loaded through the configuration registry.
class PlayerConfig : public vb::DataAsset {};

}  // namespace Pellow
