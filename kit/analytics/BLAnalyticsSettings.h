#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The analytics manager's settings: its identity only.
class BLAnalyticsSettings : public BLModuleSettingsAbstract<BLAnalyticsSettings> {
public:
    static constexpr const char* NAME = "BLAnalyticsSettings";
    static constexpr const char* PATH = "Brightloop/BLAnalyticsSettings";
};

}  // namespace Brightloop
