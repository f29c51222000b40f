#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: mixer snapshots and volumes. Loaded through the configuration registry.
class AudioConfig : public vb::DataAsset {};

}  // namespace Pellow
