#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the trajectory tracer's settings. Loaded through the configuration registry.
class TrajectoryTracerConfig : public vb::DataAsset {};

}  // namespace Pellow
