#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the screens' named colours. Loaded through the configuration registry.
class UIColorConfig : public vb::DataAsset {};

}  // namespace Pellow
