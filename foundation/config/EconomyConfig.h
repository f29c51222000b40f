#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: prices and rewards. Loaded through the configuration registry.
class EconomyConfig : public vb::DataAsset {};

}  // namespace Pellow
