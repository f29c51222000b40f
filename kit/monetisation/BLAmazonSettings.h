#pragma once
#include <string>

#include "kit/core/BLModuleSettings.h"

namespace Brightloop {

// A banner bid slot with its size.
struct BannerSlot {
    std::string UnitId;
    int Width = 320, Height = 50;
};

// The header-bidding module's settings: app and slot ids per store and the bidding SDK's switches.
class BLAmazonSettings : public BLModuleSettingsAbstract<BLAmazonSettings> {
public:
    static constexpr const char* NAME = "BLAmazonSettings";
    static constexpr const char* PATH = "Brightloop/BLAmazonSettings";

    std::string iosAppID, androidAppID, fireOSAppID;
    std::string iosBannerSlotId, iosBannerSlotIdForTablet, iosInterSlotId, iosInterVideoSlotId, iosRewardedVideoSlotId,
        iosMrecSlotId;
    std::string androidBannerSlotId, androidBannerSlotIdForTablet, androidInterSlotId, androidInterVideoSlotId,
        androidRewardedVideoSlotId, androidMrecSlotId;
    std::string fireOSBannerSlotId, fireOSBannerSlotIdForTablet, fireOSInterSlotId, fireOSInterVideoSlotId,
        fireOSRewardedVideoSlotId, fireOSMrecSlotId;
    bool enableTesting = false;
    bool enableLogging = false;
    bool useGeoLocation = false;

    void Serialize(vb::FieldIO& io) override;

    // The value for the current store: Fire OS's with the Amazon store, else Android's.
    std::string AppID() const;
    std::string InterSlotId() const;
    std::string InterVideoSlotId() const;
    std::string RewardedVideoSlotId() const;
    std::string MrecSlotId() const;
    // The tablet slot (728 x 90) on a tablet that has one, else the phone slot (320 x 50).
    BannerSlot BannerSlotId() const;
};

}  // namespace Brightloop
