#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The attribution manager's settings: its identity only.
class BLMMPSettings : public BLModuleSettingsAbstract<BLMMPSettings> {
public:
    static constexpr const char* NAME = "BLMMPSettings";
    static constexpr const char* PATH = "Brightloop/BLMMPSettings";
};

}  // namespace Brightloop
