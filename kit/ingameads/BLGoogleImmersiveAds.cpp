/*
 * Starts the immersive SDK in two stages: InitializeModule waits for the shared advertising SDK,
 * then StartImmersive checks device support and reports the outcome through
 * InitializationComplete.
 */
#include "kit/ingameads/BLGoogleImmersiveAds.h"

#include "engine/core/TypeRegistry.h"
#include "hosted/ImmersiveAdsSdk.h"
#include "kit/consent/BLGoogleMobileAdsSDK.h"

namespace Brightloop {

VB_COMPONENT(BLGoogleImmersiveAds);
VB_ASSET(BLGoogleImmersiveAdsSettings);

void BLGoogleImmersiveAds::InitializeModule() {
    BLGoogleMobileAdsSDK& ads = BLGoogleMobileAdsSDK::Instance();
    // A true result ends the method here; otherwise the shared SDK is asked to start.
    if (ads.WhenInitialized(this, _waitingForSdk, [this] { StartImmersive(); })) return;
    ads.Initialize(false, {});
}

void BLGoogleImmersiveAds::StartImmersive() {
    vb::hosted::ImmersiveAdsSdk& sdk = vb::hosted::ImmersiveAdsSdk::Instance();
    if (!sdk.IsSupported()) {
        LogWarning("Immersive in-game display ads are not supported on this device");
        // An unsupported device still completes initialisation, with a failure, so that waiting
        // placements hear of it.
        InitializationComplete(false);
        return;
    }
    vb::Ref<vb::Component> self(this);
    sdk.Initialize([this, self] {
        // The reference is tested before any member is used, because the SDK may answer after this
        // component has been destroyed.
        if (self) InitializationComplete(true);
    });
}

}  // namespace Brightloop
