#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Pellow {

// The screens' one entry to advertisements: interstitials and rewarded advertisements go through the
// maker's router (which paces them), the banner straight to the kit's mediation. Readiness follows the
// kit's mediation manager: ready at Init when it is, else when it (or the mediation SDK module, when an
// optional child of the manager failed) reports a successful start. Registered as a service while it
// lives.
class MonetizationService : public vb::Component {
public:
    static constexpr float DefaultBannerHeight = 50.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    void LumetAdManagerReady();
    bool IsInitialized() const { return _isInitialized; }
    bool initialised() const { return _isInitialized; }

    // Ignored unless adverts, banners and readiness are all on. A request the mediation refuses with an
    // exception is logged and reported, and counts as nothing; an accepted one counts as shown at once.
    void ShowBannerAd(const std::string& adRequestAction);
    // Always hides and says so, shown or not.
    void HideBannerAd();
    bool BannerAdDisplayed() const { return _bannerAdDisplayed; }
    // The adaptive banner height in density-independent units (0: not measured).
    float BannerAdHeight() const { return _bannerAdHeight; }
    // Screen pixels: the measured height, or 50 units, at the screen's density.
    float GetBannerAdHeight() const;
    void SaveBannerHeight(const std::string& adUnitId);
    // The action of the last accepted banner request.
    const std::string& LastAdCheckedFromAction() const { return _lastAdCheckedFromAction; }

    // Handed to the maker's router when adverts are on; the action only names the request.
    void ShowInterstitialAd(const std::string& adRequestAction);
    // With adverts off the reward is granted at once; otherwise the router answers, when it can show one.
    void ShowRewardedAd(const std::string& adRequestAction, std::function<void(bool)> callback);
    // The advertisement layer's own rewarded call, which the shop's unlocks use: the maker's router shows
    // it, `onComplete(true)` once the reward is earned, false when it was not or nothing could be shown.
    // Tests stand in for a network with SetRewardedNetwork.
    void ShowRewarded(std::function<void(bool)> onComplete);
    void SetRewardedNetwork(std::function<void(std::function<void(bool)>)> network) {
        _rewardedNetwork = std::move(network);
    }
    // A rewarded request would be answered with a reward: always with adverts off, else when mediation
    // has one loaded.
    bool RewardedAdReady() const;
    bool InterstitialAdReady() const;
    // The banner request the mediation gets (tests stand in for a mediation that refuses); nothing: the
    // kit's mediation.
    void SetBannerMediation(std::function<void(const std::string&)> showBanner) { _showBanner = std::move(showBanner); }
    // Tests without a mediation stack: what the mediation reports as loaded.
    void SetRewardedAdLoaded(bool loaded) { _rewardedLoadedForTests = loaded ? 1 : 0; }

    // The impression handlers (the kit's events are not connected to them in this game).
    void BannerAdImpression(const std::string& adNetwork, const std::string& placementId, double revenue,
                            const std::string& adUnitID, int priority);
    void InterstitialAdImpression(const std::string& context, const std::string& adNetwork,
                                  const std::string& placementId, double revenue, const std::string& adUnitID,
                                  int priority);
    void RewardedAdImpression(const std::string& rewardType, const std::string& adNetwork,
                              const std::string& placementId, double revenue, const std::string& adUnitID,
                              int priority);
    void InterstitialAdDismissed(const std::string& context, const std::string& adUnitID);
    void OnBannerAdLoaded(const std::string& adUnitId);

    // Every interstitial and rewarded action asked for, oldest first ("rewarded:" before a rewarded one).
    const std::vector<std::string>& requestedPlacements() const { return _requests; }

    vb::Event<> OnRewardAdWatched;
    vb::Event<> OnBannerAdDisplayed;
    vb::Event<> OnBannerAdClosed;

private:
    bool AdsOn() const;
    bool BannersOn() const;

    bool _isInitialized = false;
    bool _bannerAdDisplayed = false;
    float _bannerAdHeight = 0;
    std::string _lastAdCheckedFromAction;
    int _rewardedLoadedForTests = -1;
    std::vector<std::string> _requests;
    std::function<void(std::function<void(bool)>)> _rewardedNetwork;
    std::function<void(const std::string&)> _showBanner;
    int _managerSubscription = 0, _maxSubscription = 0;
};

}  // namespace Pellow
