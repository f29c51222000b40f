#pragma once
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"

namespace Pellow {

// The game side of advertising: readiness of the mediation kit, the banner, interstitial and rewarded
// requests from the screens, and the maker's remote values the screens read. Registered as a service
// while it lives.
//
// There is no advertisement network in this build. With adverts switched off (MonetizationConfig
// ShowAds false) an interstitial request is skipped and a rewarded request reports success at once,
// so the screens' skip and bonus flows go on without an advert. With adverts on, nothing can be shown:
// a rewarded request reports failure (never silence, so a screen waiting on it is never stuck).
class MonetizationService : public vb::Component {
public:
    // The maker's remote-configuration values the screens read, with their defaults.
    struct MakerValues {
        int IS_reward_coins = 0;
        int offline_ads_reward_online_coins = 0;
        // The remote text "reward_prices", split at '+'.
        std::string reward_prices = "50+100+150";
        bool StoreBtn = false;
        int halloween_event = 0;
        // The A/B value for the level-complete screen's triple-coins button.
        int showTripleCoins = 0;
        // The remote text "InGameAdsConfig"; empty or "0": in-game adverts off.
        std::string InGameAdsConfig;
        // The shop's values. Prices are '+'-separated texts, one entry per locked card in list order
        // ("Item_Prices" comes as the number 0, read as the text "0").
        bool UseShopRV = false;
        std::string Character_Prizes = "4500+9000+15000+12000+12000";
        std::string Ball_Prices = "1500+3000+3000+6000+6000";
        std::string Pos_Prices = "1500+3000+3000+6000+6000";
        std::string Item_Prices = "0";
        // The shop's panel layout; 1: the shop's own camera looks at the figure.
        int ui_shop_version = 0;
        int shop_player_cam = 0;
    };

    void Awake() override;
    void OnDestroy() override;

    // Marks the service initialised when the mediation module is ready; returns at once.
    void Init();
    bool initialised() const { return _initialised; }

    // Shows the banner when adverts and banners are on and the service is initialised.
    void ShowBannerAd(const std::string& placement);
    void HideBannerAd();

    bool BannerAdDisplayed() const { return _bannerAdDisplayed; }
    // The shown banner's height; 0 while not measured.
    float BannerAdHeight() const { return _bannerAdHeight; }
    float GetBannerAdHeight() const { return _bannerAdHeight; }
    const std::string& bannerPlacement() const { return _bannerPlacement; }

    // Asks for an interstitial at the placement; skipped when adverts are off.
    void ShowInterstitialAd(const std::string& placement);
    // Asks for a rewarded advert; `onResult(true)` when the reward is earned. Always answers, at once.
    void ShowRewardedAd(const std::string& placement, std::function<void(bool)> onResult);
    // The advertisement layer's own rewarded call, which the shop's unlocks use (not the screens'
    // ShowRewardedAd): the maker's router shows it, `onComplete(true)` once the reward is earned,
    // false when it was not or when nothing could be shown ("failed to show rewarded"). Tests stand in
    // for a network with SetRewardedNetwork.
    void ShowRewarded(std::function<void(bool)> onComplete);
    void SetRewardedNetwork(std::function<void(std::function<void(bool)>)> network) {
        _rewardedNetwork = std::move(network);
    }
    // A rewarded request would be answered with a reward: always with adverts off, else when the
    // mediation layer reported a loaded advert.
    bool RewardedAdReady() const;
    // What the mediation layer reports as loaded.
    void SetRewardedAdLoaded(bool loaded) { _rewardedLoaded = loaded; }

    // Whether in-game advert placements are live; and the game time of the last press on one.
    bool InGameAdsEnabledAndEligible() const {
        return !_values.InGameAdsConfig.empty() && _values.InGameAdsConfig != "0";
    }
    float LastAdGestureTime() const { return _lastAdGestureTime; }
    void StampAdGesture(float gameTime) { _lastAdGestureTime = gameTime; }

    MakerValues& RemoteValues() { return _values; }
    const MakerValues& RemoteValues() const { return _values; }

    // Every interstitial and rewarded placement asked for, oldest first ("rewarded:" before a rewarded one).
    const std::vector<std::string>& requestedPlacements() const { return _requests; }

    vb::Event<> OnBannerAdDisplayed;
    vb::Event<> OnBannerAdClosed;

private:
    bool AdsOn() const;

    bool _initialised = false;
    bool _bannerAdDisplayed = false;
    float _bannerAdHeight = 0;
    std::string _bannerPlacement;
    bool _rewardedLoaded = false;
    float _lastAdGestureTime = std::numeric_limits<float>::lowest();
    MakerValues _values;
    std::vector<std::string> _requests;
    std::function<void(std::function<void(bool)>)> _rewardedNetwork;
};

}  // namespace Pellow
