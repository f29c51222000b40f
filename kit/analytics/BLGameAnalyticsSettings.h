#pragma once
#include <string>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// The game's keys at the game-analytics service. The shipped asset holds placeholders (not secrets);
// a build puts its real keys in the environment (VELBROOK_GA_GAME_KEY, VELBROOK_GA_SECRET_KEY), which
// win over the asset's Android keys. Keys are never logged.
class BLGameAnalyticsSettings : public BLModuleSettingsAbstract<BLGameAnalyticsSettings> {
public:
    static constexpr const char* NAME = "BLGameAnalyticsSettings";
    static constexpr const char* PATH = "Brightloop/BLGameAnalyticsSettings";

    std::string gameAnalyticsIosGameKey, gameAnalyticsIosSecretKey, gameAnalyticsAndroidGameKey,
        gameAnalyticsAndroidSecretKey;

    // The Android keys to use, trimmed, the environment's first.
    std::string AndroidGameKey() const;
    std::string AndroidSecretKey() const;

    void Serialize(vb::FieldIO& io) override {
        BLModuleSettings::Serialize(io);
        io("gameAnalyticsIosGameKey", gameAnalyticsIosGameKey);
        io("gameAnalyticsIosSecretKey", gameAnalyticsIosSecretKey);
        io("gameAnalyticsAndroidGameKey", gameAnalyticsAndroidGameKey);
        io("gameAnalyticsAndroidSecretKey", gameAnalyticsAndroidSecretKey);
    }
};

}  // namespace Brightloop
