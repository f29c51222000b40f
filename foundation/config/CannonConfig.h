#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the cannon's tuning. Loaded through the configuration registry.
class CannonConfig : public vb::DataAsset {};

}  // namespace Pellow
