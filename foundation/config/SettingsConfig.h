#pragma once
#include "engine/core/DataAsset.h"

namespace Pellow {

// Configuration asset: game-wide settings (service ids, links). Loaded through the configuration registry.
class SettingsConfig : public vb::DataAsset {};

}  // namespace Pellow
