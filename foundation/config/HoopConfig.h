#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the basketball hoop's tuning. Loaded through the configuration registry.
class HoopConfig : public vb::DataAsset {};

}  // namespace Pellow
