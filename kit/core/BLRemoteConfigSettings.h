#pragma once
#include <vector>

#include "kit/core/BLModuleSettings.h"
#include "kit/core/BLRemoteConfigValue.h"

namespace Brightloop {

// The remote configuration's settings: the text defaults it registers at creation.
class BLRemoteConfigSettings : public BLModuleSettingsAbstract<BLRemoteConfigSettings> {
public:
    static constexpr const char* NAME = "BLRemoteConfigSettings";
    static constexpr const char* PATH = "Brightloop/BLRemoteConfigSettings";

    std::vector<BLRemoteConfigValue> CustomDefaultValues;

    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        io("CustomDefaultValues", CustomDefaultValues);
    }
};

}  // namespace Brightloop
