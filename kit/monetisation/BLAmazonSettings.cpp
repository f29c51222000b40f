/*
 * Saves and loads the header-bidding ids and switches, and picks the id that applies to the
 * running store. Each getter asks the main settings anew and caches nothing, so a changed store
 * setup shows at the next call. The iOS ids are only carried through serialization; no getter here
 * returns them.
 */
#include "kit/monetisation/BLAmazonSettings.h"

#include "engine/core/TypeRegistry.h"
#include "kit/core/BLMainSettings.h"
#include "kit/core/tools/DeviceInfo.h"

namespace Brightloop {

VB_ASSET(BLAmazonSettings);

namespace {
bool Amazon() {
    BLMainSettings* main = BLMainSettings::settings();
    // Missing main settings count as not Amazon, so the getters then give the Android ids.
    return main && main->AmazonStoreSetup;
}
}  // namespace

// Each field travels under the quoted name beside it, so a new field needs a line here to be
// carried at all.
void BLAmazonSettings::Serialize(vb::FieldIO& io) {
    BLModuleSettings::Serialize(io);
    io("iosAppID", iosAppID);
    io("androidAppID", androidAppID);
    io("fireOSAppID", fireOSAppID);
    io("iosBannerSlotId", iosBannerSlotId);
    io("iosBannerSlotIdForTablet", iosBannerSlotIdForTablet);
    io("iosInterSlotId", iosInterSlotId);
    io("iosInterVideoSlotId", iosInterVideoSlotId);
    io("iosRewardedVideoSlotId", iosRewardedVideoSlotId);
    io("iosMrecSlotId", iosMrecSlotId);
    io("androidBannerSlotId", androidBannerSlotId);
    io("androidBannerSlotIdForTablet", androidBannerSlotIdForTablet);
    io("androidInterSlotId", androidInterSlotId);
    io("androidInterVideoSlotId", androidInterVideoSlotId);
    io("androidRewardedVideoSlotId", androidRewardedVideoSlotId);
    io("androidMrecSlotId", androidMrecSlotId);
    io("fireOSBannerSlotId", fireOSBannerSlotId);
    io("fireOSBannerSlotIdForTablet", fireOSBannerSlotIdForTablet);
    io("fireOSInterSlotId", fireOSInterSlotId);
    io("fireOSInterVideoSlotId", fireOSInterVideoSlotId);
    io("fireOSRewardedVideoSlotId", fireOSRewardedVideoSlotId);
    io("fireOSMrecSlotId", fireOSMrecSlotId);
    io("enableTesting", enableTesting);
    io("enableLogging", enableLogging);
    io("useGeoLocation", useGeoLocation);
}

std::string BLAmazonSettings::AppID() const { return Amazon() ? fireOSAppID : androidAppID; }
std::string BLAmazonSettings::InterSlotId() const { return Amazon() ? fireOSInterSlotId : androidInterSlotId; }
std::string BLAmazonSettings::InterVideoSlotId() const { return Amazon() ? fireOSInterVideoSlotId : androidInterVideoSlotId; }
std::string BLAmazonSettings::RewardedVideoSlotId() const {
    return Amazon() ? fireOSRewardedVideoSlotId : androidRewardedVideoSlotId;
}
std::string BLAmazonSettings::MrecSlotId() const { return Amazon() ? fireOSMrecSlotId : androidMrecSlotId; }

BannerSlot BLAmazonSettings::BannerSlotId() const {
    const std::string& phone = Amazon() ? fireOSBannerSlotId : androidBannerSlotId;
    const std::string& tablet = Amazon() ? fireOSBannerSlotIdForTablet : androidBannerSlotIdForTablet;
    // Slot and size are chosen together, since the bid sends both. A tablet whose tablet slot is
    // empty gets the phone slot at 320 x 50, not an empty id at 728 x 90.
    if (DeviceInfo::IsTablet() && !tablet.empty()) return {tablet, 728, 90};
    return {phone, 320, 50};
}

}  // namespace Brightloop
