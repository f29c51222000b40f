#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the trajectory predictor's settings. Loaded through the configuration registry.
class TrajectoryPredictorConfig : public vb::DataAsset {};

}  // namespace Pellow
