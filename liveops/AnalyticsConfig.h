#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset of the analytics service. Loaded through the configuration registry.
class AnalyticsConfig : public vb::DataAsset {};

}  // namespace Pellow
