#pragma once
#include <functional>
#include <string>

#include "kit/monetisation/BLMediationCallbacks.h"

namespace Brightloop {

// What game code calls for advertisements; every member goes to the mediation manager (created
// when none exists).
class BLMediation {
public:
    using AdCallback = BLMediationCallbacks::AdCallback;

    static BLMediationCallbacks& Callbacks();
    static bool IsBannerReady();
    static bool IsInterstitialReady();
    static bool IsRewardedReady();
    static bool IsMrecReady();
    static bool IsAppOpenReady();
    // Seconds since the last interstitial or app-open display; -1 before the first.
    static float TimeSinceLastInterstitial();
    static void ShowInterstitial(const std::string& placementName = "default", AdCallback displayCallback = {});
    // The callback is told true once the player earned the reward, false otherwise; always once.
    static void ShowRewarded(AdCallback rewardedCallback, const std::string& placementName = "default");
    static void ShowBanner(const std::string& placementName = "default");
    static void HideBanner();
    static void ShowAppOpen(const std::string& placementName = "default", AdCallback displayCallback = {});
    static void AddAppOpenCondition(std::function<bool()> condition);
    static void ShowMrec(const std::string& placementName = "default", AdCallback displayCallback = {});
    static void HideMrec();
    static void ForceInitializeAds();
};

}  // namespace Brightloop
