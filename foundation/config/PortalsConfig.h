#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: portal rendering settings. Loaded through the configuration registry.
class PortalsConfig : public vb::DataAsset {};

}  // namespace Pellow
