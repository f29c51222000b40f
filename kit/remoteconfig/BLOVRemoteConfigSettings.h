#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The main remote-configuration client's settings: its identity and logs only.
class BLOVRemoteConfigSettings : public BLModuleSettingsAbstract<BLOVRemoteConfigSettings> {
public:
    static constexpr const char* NAME = "BLOVRemoteConfigSettings";
    static constexpr const char* PATH = "Brightloop/BLOVRemoteConfigSettings";
};

}  // namespace Brightloop
