#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: graphics quality presets. Loaded through the configuration registry.
class GraphicsConfig : public vb::DataAsset {};

}  // namespace Pellow
