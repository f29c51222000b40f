#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: clan badges. Loaded through the configuration registry.
class ClanBadgesConfig : public vb::DataAsset {};

}  // namespace Pellow
