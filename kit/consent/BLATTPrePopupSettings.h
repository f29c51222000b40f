#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the tracking-authorisation pre-popup manager.
class BLATTPrePopupSettings : public BLModuleSettingsAbstract<BLATTPrePopupSettings> {
public:
    static constexpr const char* NAME = "BLATTPrePopupSettings";
    static constexpr const char* PATH = "Brightloop/BLATTPrePopupSettings";
};

}  // namespace Brightloop
