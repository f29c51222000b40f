#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the built-in title data. Loaded through the configuration registry.
class LocalPellowTitleData : public vb::DataAsset {};

}  // namespace Pellow
