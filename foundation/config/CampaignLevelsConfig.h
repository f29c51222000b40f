#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: a list of levels for the debug jump-to-level. Loaded through the configuration registry.
class CampaignLevelsConfig : public vb::DataAsset {};

}  // namespace Pellow
