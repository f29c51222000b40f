#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: language flags. Loaded through the configuration registry.
class FlagsConfig : public vb::DataAsset {};

}  // namespace Pellow
