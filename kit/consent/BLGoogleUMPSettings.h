#pragma once
#include <string>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The settings asset of the consent-form service module: a test device, for builds that test the form.
class BLGoogleUMPSettings : public BLModuleSettingsAbstract<BLGoogleUMPSettings> {
public:
    static constexpr const char* NAME = "BLGoogleUMPSettings";
    static constexpr const char* PATH = "Brightloop/BLGoogleUMPSettings";

    bool TestMode = false;
    std::string TestDeviceID;

    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        io("TestMode", TestMode);
        io("TestDeviceID", TestDeviceID);
    }
};

}  // namespace Brightloop
