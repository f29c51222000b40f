#pragma once
#include "kit/ingameads/BLGoogleImmersiveAdsSettings.h"
#include "kit/ingameads/BLIGAdAbstract.h"

namespace Brightloop {

// The immersive display-ad network: starts after the advertising SDK it shares with the consent form,
// and fails when the device does not support immersive advertisements.
class BLGoogleImmersiveAds : public BLIGAdAbstract<BLGoogleImmersiveAds, BLGoogleImmersiveAdsSettings> {
public:
    std::string EventName() const override { return "GoogleImmersiveAds"; }
    std::string RemoteConfigKey() const override { return "BLGoogleImmersiveAds"; }

protected:
    void InitializeModule() override;

private:
    void StartImmersive();
    bool _waitingForSdk = false;
};

}  // namespace Brightloop
