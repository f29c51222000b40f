#pragma once
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The social app-events module's settings: its identity (the SDK keeps its own settings).
class BLFacebookSettings : public BLModuleSettingsAbstract<BLFacebookSettings> {
public:
    static constexpr const char* NAME = "BLFacebookSettings";
    static constexpr const char* PATH = "Brightloop/BLFacebookSettings";
};

}  // namespace Brightloop
