#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: clan creation settings. Loaded through the configuration registry.
class ClanConfig : public vb::DataAsset {};

}  // namespace Pellow
