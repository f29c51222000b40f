#pragma once
#include <string>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The ad-quality module's settings: its API keys (settings of each build, empty in the repository,
// never logged) and the ad-quality SDK's code for the mediation in use.
class BLAppharbrSettings : public BLModuleSettingsAbstract<BLAppharbrSettings> {
public:
    static constexpr const char* NAME = "BLAppharbrSettings";
    static constexpr const char* PATH = "Brightloop/BLAppharbrSettings";

    std::string AndroidApiKey;
    std::string iOSApiKey;
    int MediationSdk = 20;

    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        io("AndroidApiKey", AndroidApiKey);
        io("iOSApiKey", iOSApiKey);
        io("MediationSdk", MediationSdk);
    }
    // The Android key: the run's setting VELBROOK_AD_QUALITY_API_KEY (environment) when given, else the asset's.
    std::string AndroidKey() const;
};

}  // namespace Brightloop
