#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: pinata reward containers. Loaded through the configuration registry.
class PinatasConfig : public vb::DataAsset {};

}  // namespace Pellow
