#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/core/InitializationStatus.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/monetisation/BLApplovinMaxSettings.h"
#include "kit/monetisation/BLMaxAdContainer.h"
#include "kit/monetisation/BLMediationAbstract.h"

namespace Brightloop {

// The mediation SDK module: it starts the SDK (key, consent flags, extra parameters) when the
// mediation manager starts, builds one waterfall per format, loads once the SDK is ready and answers
// the manager's show and hide slots. It completes from the SDK's initialised event or, at the
// latest, the 5 s watchdog; a later answer from the SDK reports success again.
class BLMax : public BLModuleAbstract<BLMax, BLMediationCallbacks, BLApplovinMaxSettings, BLMediationAbstract> {
public:
    static constexpr const char* RC_AUTO_RETRY = "bl_applovin_auto_retry";
    static constexpr const char* RC_BACK_TO_BACK = "bl_applovin_backtoback";

    // Where the start-up stands with mediation: the module's status, or COMPLETED when no mediation
    // module exists or it cannot start for want of its settings (nothing to wait for).
    static InitializationStatus Status();

    std::vector<std::unique_ptr<BLMaxAdContainer>> adContainers;

    BLMediationCallbacks& MediationCallbacks() override { return Callbacks(); }
    void LoadAds() override;
    void ShowBannerAd(const std::string& placement) override;
    void HideBannerAd() override;
    void ShowInterstitialAd(BLMediationCallbacks::AdCallback callback, const std::string& placement) override;
    void ShowRewardedAd(BLMediationCallbacks::AdCallback callback, const std::string& placement) override;
    void ShowAppOpen(BLMediationCallbacks::AdCallback callback, const std::string& placement) override;
    void ShowMrecAd(BLMediationCallbacks::AdCallback callback, const std::string& placement) override;
    void HideMrecAd() override;

    BLMaxAdContainer* GetMaxAdContainer(BLAdType type) const;
    IBLMediationAd* GetDefaultAdUnit(BLAdType type) const;
    IBLMediationAd* DefaultBanner() const { return GetDefaultAdUnit(BLAdType::Banner); }
    IBLMediationAd* DefaultInterstitial() const { return GetDefaultAdUnit(BLAdType::Interstitial); }
    IBLMediationAd* DefaultRewarded() const { return GetDefaultAdUnit(BLAdType::Rewarded); }
    IBLMediationAd* DefaultAppOpen() const { return GetDefaultAdUnit(BLAdType::AppOpen); }
    IBLMediationAd* DefaultMrec() const { return GetDefaultAdUnit(BLAdType::MREC); }
    void UpdateConsent();

    std::string EventName() const override { return "ApplovinMax"; }
    std::string RemoteConfigKey() const override { return "BLApplovinMax"; }

protected:
    void InitializeCallbacks() override;
    void OnAwake() override;
    void InitializeModule() override;
    void ClearInitialization() override;

private:
    void ShowDefault(BLAdType type, const std::string& placement, BLMediationCallbacks::AdCallback callback);
    void OnSdkInitialized();

    int _updateConsentCallback = 0;
    int _sdkSubscription = 0;
};

}  // namespace Brightloop
