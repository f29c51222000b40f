#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the store's layout and offers. Loaded through the configuration registry.
class StoreConfig : public vb::DataAsset {};

}  // namespace Pellow
