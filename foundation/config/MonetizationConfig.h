#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: advertisement settings. Loaded through the configuration registry.
class MonetizationConfig : public vb::DataAsset {};

}  // namespace Pellow
