/*
 * Holds the revenue steps as a list with built-in defaults, which serialized data can replace
 * under one field key.
 */
#pragma once
#include <vector>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The lifetime impression revenues, in US dollars, whose crossing sends an app event.
class BLFacebookLtvTrackerSettings : public BLModuleSettingsAbstract<BLFacebookLtvTrackerSettings> {
public:
    static constexpr const char* NAME = "BLFacebookLtvTrackerSettings";
    static constexpr const char* PATH = "Brightloop/BLFacebookLtvTrackerSettings";

    // The defaults ascend, packed closely below 1.0 and spread wider towards 50.0.
    std::vector<float> LtvThresholds{0.01f, 0.03f, 0.05f, 0.07f, 0.09f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,
                                     0.9f,  1.0f,  1.5f,  2.0f,  2.5f,  3.0f, 3.5f, 4.0f, 4.5f, 5.0f, 10.0f, 20.0f, 50.0f};

    void Serialize(vb::FieldIO& io) override {
        // The base class's fields go through the same io as the list, so leaving this call out
        // would drop them.
        BLModuleSettings::Serialize(io);
        io("LtvThresholds", LtvThresholds);
    }
};

}  // namespace Brightloop
