#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the default camera configuration. Loaded through the configuration registry.
class CameraConfig : public vb::DataAsset {};

}  // namespace Pellow
