#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/core/BLAdType.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/monetisation/BLMediationCallbacks.h"
#include "kit/monetisation/BLMediationSettings.h"
#include "kit/monetisation/IBLMediationAd.h"

namespace Brightloop {

// The kit's one door to full-screen and banner advertisements. It owns no advertisement: it knows
// every unit, answers readiness from them, and turns show and hide requests into the command slots
// that the SDK module fills. It also owns the app-open conditions, the rewarded-to-interstitial
// backfill, the time since the last interstitial, and the impression counters and lifetime value.
// Every interstitial, rewarded, app-open and MREC request is answered exactly once.
class BLMediationManager : public BLModuleAbstract<BLMediationManager, BLMediationCallbacks, BLMediationSettings> {
public:
    static constexpr const char* DEFAULT_PLACEMENT = "default";
    static constexpr const char* FAIL_LOAD_PLACEMENT = "fail_load";
    using AdCallback = BLMediationCallbacks::AdCallback;

    // Every unit that exists: app-open first, then banners, then the rest.
    std::vector<IBLMediationAd*> AllAdUnits;
    bool IsShowBannerRequested = false;
    vb::Event<> ManualInitializeAds;

    void RegisterUnit(IBLMediationAd* unit);
    void UnregisterUnit(IBLMediationAd* unit);

    bool IsAdReady(BLAdType type) const;
    bool IsAdShowing(BLAdType type) const;
    // The unit of that format whose last loaded advertisement paid the most; nothing without a unit.
    IBLMediationAd* GetAdWithMaxRevenue(BLAdType type) const;
    float TimeSinceLastInterstitial() const { return _timeSinceLastInterstitial; }

    void ShowBanner(const std::string& placement);
    void HideBanner();
    void ShowInterstitial(AdCallback callback, const std::string& placement);
    void ShowRewarded(AdCallback callback, const std::string& placement);
    void ShowAppOpen(AdCallback callback, const std::string& placement);
    void ShowMrec(AdCallback callback, const std::string& placement);
    void HideMrec();
    void ForceInitializeAds();

    void AddAppOpenCondition(std::function<bool()> condition);
    // Every condition, all of them evaluated; false with none.
    bool MatchAppOpenCondition() const;

    // Logs the reward, sends its analytics event and raises OnRewardedAdRewardReceived.
    static void TriggerRewardEvent(const BLAdInfo& adInfo, int analyticsType);
    // Wraps a callback so that it runs at most once, whoever calls it.
    static AdCallback Once(AdCallback callback);

    void Update() override;

    BLModule* Parent() const override;
    std::string EventName() const override { return "Mediation"; }
    std::string RemoteConfigKey() const override { return "BLMediation"; }

protected:
    void InitializeCallbacks() override;
    void InitializeModule() override { InitializationComplete(true); }
    void ClearInitialization() override;

private:
    // Runs a command slot; an exception is logged at critical level and the callback told false.
    void Invoke(const char* prefix, const std::function<void()>& call, const AdCallback& callback = {});

    float _timeSinceLastInterstitial = -1.0f;
    std::vector<std::function<bool()>> _appOpenConditions;
    int _consentSubscription = 0;
    int _removedSubscription = 0;
    int _restoredSubscription = 0;
};

}  // namespace Brightloop
