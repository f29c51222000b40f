#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: render-texture sizes. Loaded through the configuration registry.
class RenderTexturesConfig : public vb::DataAsset {};

}  // namespace Pellow
