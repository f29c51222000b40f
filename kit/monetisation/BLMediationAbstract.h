#pragma once
#include "kit/core/BLAdInfo.h"
#include "kit/core/BLModuleBase.h"
#include "kit/monetisation/BLMediationCallbacks.h"

namespace Brightloop {

// What any mediation module shares: it is a child of the mediation manager, starts with it, fills the
// manager's command slots with its own show and hide operations, and loads advertisements once it
// is initialised (through its own InitializeAds slot, which a header-bidding module may take over).
class BLMediationAbstract : public BLModuleBase {
public:
    // The last banner record that loaded or closed.
    BLAdInfo _loadedBannerAd;

    BLModule* Parent() const override;
    // Loads now when initialised; otherwise on the next initialisation report.
    void InitializeAds();

    virtual BLMediationCallbacks& MediationCallbacks() = 0;
    virtual void LoadAds() = 0;
    virtual void ShowBannerAd(const std::string& placement) = 0;
    virtual void HideBannerAd() = 0;
    virtual void ShowInterstitialAd(BLMediationCallbacks::AdCallback callback, const std::string& placement) = 0;
    virtual void ShowRewardedAd(BLMediationCallbacks::AdCallback callback, const std::string& placement) = 0;
    virtual void ShowAppOpen(BLMediationCallbacks::AdCallback callback, const std::string& placement) = 0;
    virtual void ShowMrecAd(BLMediationCallbacks::AdCallback callback, const std::string& placement) = 0;
    virtual void HideMrecAd() = 0;

protected:
    void InitializeCallbacks() override;
    void ClearInitialization() override;

private:
    int _consentSubscription = 0;
    int _managerInitSubscription = 0;
    int _manualSubscription = 0;
    int _pendingInitializeAds = 0;
};

}  // namespace Brightloop
