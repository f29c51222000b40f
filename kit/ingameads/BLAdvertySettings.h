#pragma once
#include <string>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the camera-measured in-game network. The API keys are set for a release build
// (empty in the repository) and never logged.
class BLAdvertySettings : public BLModuleSettingsAbstract<BLAdvertySettings> {
public:
    static constexpr const char* NAME = "BLAdvertySettings";
    static constexpr const char* PATH = "Brightloop/BLAdvertySettings";

    std::string androidApiKey;
    std::string iOSApiKey;
    bool sandbox = false;

    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        io("androidApiKey", androidApiKey);
        io("iOSApiKey", iOSApiKey);
        io("sandbox", sandbox);
    }
};

}  // namespace Brightloop
