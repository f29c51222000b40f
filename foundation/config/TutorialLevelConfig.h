#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: the tutorial level's pacing. Loaded through the configuration registry.
class TutorialLevelConfig : public vb::DataAsset {};

}  // namespace Pellow
