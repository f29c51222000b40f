#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: debug drawing switches. Loaded through the configuration registry.
class DebugConfig : public vb::DataAsset {};

}  // namespace Pellow
