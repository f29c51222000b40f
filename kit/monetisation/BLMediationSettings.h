/*
 * Defines a settings asset with two screen positions, which keep their defaults until Serialize
 * reads other values.
 */
#pragma once
#include "kit/core/BLAdPosition.h"
#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// Where the mediation places its banner and medium rectangle.
class BLMediationSettings : public BLModuleSettingsAbstract<BLMediationSettings> {
public:
    static constexpr const char* NAME = "BLMediationSettings";
    static constexpr const char* PATH = "Brightloop/BLMediationSettings";

    BLAdPosition BannerPosition = BLAdPosition::BottomCenter;
    BLAdPosition MrecPosition = BLAdPosition::Centered;

    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        // The key is the name the value is stored under, so it has to match the one in existing
        // assets.
        io("BannerPosition", BannerPosition);
        io("MrecPosition", MrecPosition);
    }
};

}  // namespace Brightloop
