/*
 * Forwards each call to the core's instance and keeps no state of its own. The instance is asked
 * for on every call, so no pointer to the core is held here in between.
 */
#include "kit/core/BrightloopSDK.h"

#include "kit/core/BLCore.h"

namespace Brightloop {

// Hands out the core's own callbacks, not a copy, so a listener added or cleared here affects
// everyone using them.
BLCoreCallbacks& BrightloopSDK::Callbacks() { return BLCore::Instance()->Callbacks(); }
bool BrightloopSDK::IsInitialized() { return BLCore::Instance()->IsInitialized(); }
void BrightloopSDK::RemoveAds(const std::vector<BLAdType>& adTypes) { BLCore::Instance()->RemoveAds(adTypes); }
void BrightloopSDK::RestoreAds() { BLCore::Instance()->RestoreAds(); }
bool BrightloopSDK::IsNoAd(BLAdType adType) { return BLCore::Instance()->IsNoAd(adType); }
bool BrightloopSDK::IsFirstConnection() { return BLCore::Instance()->IsFirstConnection(); }
bool BrightloopSDK::IsConnectedToInternet() { return BLCore::Instance()->HasInternetConnection(); }
int BrightloopSDK::DaysSinceFirstCo() { return BLCore::Instance()->DaysSinceFirstConnection(); }
int BrightloopSDK::DaysSinceLastCo() { return BLCore::Instance()->DaysSinceLastConnection(); }
int BrightloopSDK::CurrentSessionNumber() { return BLCore::Instance()->GetCurrentSessionNumber(); }

}  // namespace Brightloop
