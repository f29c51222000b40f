#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the campaigns and their maps. Loaded through the configuration registry.
class CampaignsConfig : public vb::DataAsset {};

}  // namespace Pellow
