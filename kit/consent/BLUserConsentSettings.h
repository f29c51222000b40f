#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the consent flow's manager.
class BLUserConsentSettings : public BLModuleSettingsAbstract<BLUserConsentSettings> {
public:
    static constexpr const char* NAME = "BLUserConsentSettings";
    static constexpr const char* PATH = "Brightloop/BLUserConsentSettings";
};

}  // namespace Brightloop
