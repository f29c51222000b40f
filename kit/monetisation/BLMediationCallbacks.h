/*
 * Carries commands one way and news the other: the delegate slots take requests to the SDK module,
 * and the events tell listeners what became of the advertisements. Clear runs the base's Clear and
 * then empties the command slots; it does not touch the advertisement events declared here.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "kit/core/BLAdInfo.h"
#include "kit/core/BLAdType.h"
#include "kit/core/BLModuleCallbacks.h"
#include "kit/monetisation/BLMediationDelegate.h"

namespace Brightloop {

// The mediation's command slots (filled by the SDK module) and its advertisement events. The manager
// and the SDK module each carry one; every advertisement event is raised on both.
class BLMediationCallbacks : public BLModuleCallbacks {
public:
    using AdCallback = std::function<void(bool)>;

    // Command slots.
    BLMediationDelegate<> InitializeAds;
    // Banner requests carry no callback, so their outcome is seen only through the banner events.
    BLMediationDelegate<const std::string&> ShowBanner;
    BLMediationDelegate<> HideBanner;
    // The callback receives the outcome of the show. Invoking an empty slot does nothing and would
    // leave it unanswered, so a caller must test IsSet first and answer false itself.
    BLMediationDelegate<AdCallback, const std::string&> ShowInterstitial;
    BLMediationDelegate<AdCallback, const std::string&> ShowRewarded;
    BLMediationDelegate<AdCallback, const std::string&> ShowAppOpen;
    BLMediationDelegate<AdCallback, const std::string&> ShowMrec;
    BLMediationDelegate<> HideMrec;

    vb::Event<BLAdType, const std::string&> OnLoadRequested;

    vb::Event<const BLAdInfo&> OnBannerAdLoaded, OnBannerAdClicked;
    vb::Event<const std::string&, const BLAdInfo&> OnBannerAdImpression;
    vb::Event<> OnBannerAdFailedToLoad;

    // A display failure carries the info of the advertisement that was to be shown; a load failure
    // carries none.
    vb::Event<const BLAdInfo&> OnInterstitialAdLoaded, OnInterstitialAdDisplayed, OnInterstitialClosed,
        OnInterstitialAdClicked, OnInterstitialAdFailedToDisplay;
    vb::Event<const std::string&, const BLAdInfo&> OnInterstitialAdImpression;
    vb::Event<> OnInterstitialAdFailedToLoad;

    // On the manager's set, OnRewardedAdRewardReceived is also raised for an interstitial shown in
    // place of a rewarded advertisement, with the interstitial's info, so a handler must not
    // assume the rewarded format.
    vb::Event<const BLAdInfo&> OnRewardedAdLoaded, OnRewardedAdDisplayed, OnRewardedAdClosed, OnRewardedAdClicked,
        OnRewardedAdRewardReceived, OnRewardedAdFailedToDisplay;
    vb::Event<const std::string&, const BLAdInfo&> OnRewardedAdImpression;
    vb::Event<> OnRewardedAdFailedToLoad;

    vb::Event<const BLAdInfo&> OnAppOpenAdLoaded, OnAppOpenDisplayed, OnAppOpenAdClosed, OnAppOpenAdClicked,
        OnAppOpenAdFailedToDisplay;
    vb::Event<const std::string&, const BLAdInfo&> OnAppOpenAdImpression;
    vb::Event<> OnAppOpenAdFailedToLoad;

    vb::Event<const BLAdInfo&> OnMrecAdLoaded, OnMrecAdClicked, OnMrecAdDisplayed, OnMrecAdClosed;
    vb::Event<const std::string&, const BLAdInfo&> OnMrecAdImpression;
    vb::Event<> OnMrecAdFailedToLoad;

    vb::Event<const std::string&, const BLAdInfo&> OnCrosspromoAdImpression;

    void Clear() override {
        BLModuleCallbacks::Clear();
        InitializeAds.Clear();
        ShowBanner.Clear();
        HideBanner.Clear();
        ShowInterstitial.Clear();
        ShowRewarded.Clear();
        ShowAppOpen.Clear();
        ShowMrec.Clear();
        HideMrec.Clear();
    }
};

}  // namespace Brightloop
