#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace vb::hosted {

// An advertisement as the ad/offer optimisation service describes it.
struct AdOfferAd {
    std::string adUnitId, adFormat, networkName, placement;
    double revenue = 0.0;
};

// The ad/offer optimisation service's SDK. Shipped unreachable: its advertisements are never enabled,
// nothing is ever ready, a configuration request fails and notifications go nowhere. Every call is
// recorded as "Name arguments"; answers come on the main thread on a later frame than the call.
class AdOfferSdk {
public:
    using Configurations = std::map<std::string, std::string>;

    AdOfferSdk();
    virtual ~AdOfferSdk();
    AdOfferSdk(const AdOfferSdk&) = delete;
    AdOfferSdk& operator=(const AdOfferSdk&) = delete;

    // The service's own interstitial events.
    Event<const AdOfferAd&> OnInterstitialLoaded;
    Event<const std::string&> OnInterstitialLoadFailed;
    Event<const AdOfferAd&> OnInterstitialShown;
    Event<const AdOfferAd&, const std::string&> OnInterstitialShowFailed;
    Event<const AdOfferAd&> OnInterstitialClicked;
    Event<const AdOfferAd&> OnInterstitialHidden;
    Event<const AdOfferAd&> OnInterstitialRevenuePaid;

    void SetCurrentUserId(const std::string& userId);
    // Starts the service's advertising; `answer` gets whether its advertisements are enabled for this
    // player, or nothing when the start failed.
    virtual void InitializeAds(std::function<void(std::optional<bool>)> answer);
    virtual bool IsInterstitialReady() const { return false; }
    virtual bool IsRewardedReady() const { return false; }
    virtual void LoadInterstitial();
    virtual void ShowInterstitial();
    virtual void LoadRewarded();
    virtual void ShowRewarded();
    // The smart configurations for `keys`; nothing when the request failed.
    virtual void GetConfigurations(const std::vector<std::string>& keys,
                                   std::function<void(std::optional<Configurations>)> answer);

    // What the service learns from mediation.
    void NotifyAdLoadAttempt(const std::string& adUnitId);
    void NotifyAdLoadSuccess(const AdOfferAd& ad);
    void NotifyAdLoadFailure(const std::string& adUnitId, const std::string& error);
    void NotifyAdShowSuccess(const AdOfferAd& ad);
    // Custom events and user state, as compact JSON texts.
    void LogCustomEvent(const std::string& name, const std::string& payloadJson);
    void UpdateUserState(const std::string& partialStateJson);
    void LogOfferImpression(const std::string& placementId, const std::string& offerId);
    void LogOfferInteraction(const std::string& placementId, const std::string& offerId,
                             const std::string& interactionType);
    void SetLogLevel(int level);

    const std::string& userId() const { return _userId; }
    const std::vector<std::string>& calls() const { return _calls; }
    int CountCalls(const std::string& prefix) const;
    void ClearCalls() { _calls.clear(); }

    static AdOfferSdk& Instance();
    // Nothing: back to the shipped SDK.
    static void SetInstance(AdOfferSdk* sdk);

protected:
    void Record(std::string call) { _calls.push_back(std::move(call)); }
    void Later(std::function<void()> answer, float delay = 0.0f);

private:
    std::shared_ptr<int> _life;
    std::string _userId;
    std::vector<std::string> _calls;
};

// A service for tests, installed while it lives: enabled or not, ready flags, the configuration text,
// faults, and the service's interstitial events raised on a load or show as scripted.
class FakeAdOfferSdk : public AdOfferSdk {
public:
    FakeAdOfferSdk() { SetInstance(this); }

    bool enabled = false;
    bool initFails = false;
    bool interstitialReady = false;
    bool rewardedReady = false;
    // The "ad_settings" text the configuration request answers; nothing: no such entry.
    std::optional<std::string> adSettings;
    bool configurationFails = false;
    // A load answers with a loaded event, or with a failed one carrying this error.
    bool loadsFill = true;
    std::string loadError = "no fill";
    AdOfferAd ad{"metica-int", "INTER", "offer-network", "default", 0.01};

    void InitializeAds(std::function<void(std::optional<bool>)> answer) override;
    bool IsInterstitialReady() const override { return interstitialReady; }
    bool IsRewardedReady() const override { return rewardedReady; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void GetConfigurations(const std::vector<std::string>& keys,
                           std::function<void(std::optional<Configurations>)> answer) override;
};

}  // namespace vb::hosted
