#pragma once
#include <string>

#include "kit/core/BLModuleSettings.h"
#include "kit/core/LogLevel.h"

namespace Brightloop {

// The kit's main settings asset.
class BLMainSettings : public BLModuleSettingsAbstract<BLMainSettings> {
public:
    static constexpr const char* NAME = "BLMainSettings";
    static constexpr const char* PATH = "Brightloop/BLMainSettings";

    // Key id of the kit's signed requests.
    std::string ApiKey;
    Brightloop::LogLevel LogLevel = Brightloop::LogLevel::Verbose;
    bool AmazonStoreSetup = false;
    // Under developer tools, QA mode starts without the companion app.
    bool QaModeInEditor = false;

    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        io("ApiKey", ApiKey);
        io("LogLevel", LogLevel);
        io("AmazonStoreSetup", AmazonStoreSetup);
        io("QaModeInEditor", QaModeInEditor);
    }
};

}  // namespace Brightloop
