#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: sound settings. Loaded through the configuration registry.
class SoundConfig : public vb::DataAsset {};

}  // namespace Pellow
