/*
 * Holds the iOS build options in a settings asset, next to the identity and log fields each
 * module's settings have.
 */
#pragma once
#include <string>
#include <vector>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// Options of the kit's build tools for the iOS store build.
class BLToolsSettings : public BLModuleSettingsAbstract<BLToolsSettings> {
public:
    static constexpr const char* NAME = "BLToolsSettings";
    // LoadKitAsset splits this at the last slash into folder and asset name.
    static constexpr const char* PATH = "Brightloop/BLToolsSettings";

    bool SetUsesNonExemptEncryptionFalse = false;
    bool SetPrivacyInfo = false;
    bool SetMarketingVersion = false;
    std::vector<std::string> AddOtherLinkerFlags;

    void Serialize(vb::FieldIO& io) override {
        // Without the base call the identity and log fields would not be read or written.
        BLModuleSettings::Serialize(io);
        io("SetUsesNonExemptEncryptionFalse", SetUsesNonExemptEncryptionFalse);
        io("SetPrivacyInfo", SetPrivacyInfo);
        io("SetMarketingVersion", SetMarketingVersion);
        io("AddOtherLinkerFlags", AddOtherLinkerFlags);
    }
};

}  // namespace Brightloop
