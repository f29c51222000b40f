#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The hosted analytics back end's settings: its identity only.
class BLFirebaseSettings : public BLModuleSettingsAbstract<BLFirebaseSettings> {
public:
    static constexpr const char* NAME = "BLFirebaseSettings";
    static constexpr const char* PATH = "Brightloop/BLFirebaseSettings";
};

}  // namespace Brightloop
