#include "liveops/MonetizationService.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "kit/monetisation/BLMax.h"
#include "liveops/Murrow_RC.h"

namespace Pellow {

VB_COMPONENT(MonetizationService);

using ServiceLocator::Service;

void MonetizationService::Awake() {
    Service<MonetizationService>::Register(this);
    // Remote integers that came in before this service existed (the fetch is once per process).
    if (Murrow_RC::HasInt("showTripleCoins")) _values.showTripleCoins = Murrow_RC::GetInt("showTripleCoins");
    if (Murrow_RC::HasInt("halloween_event")) _values.halloween_event = Murrow_RC::GetInt("halloween_event");
    if (Murrow_RC::HasInt("IS_reward_coins")) _values.IS_reward_coins = Murrow_RC::GetInt("IS_reward_coins");
}

void MonetizationService::OnDestroy() { Service<MonetizationService>::Unregister(this, true); }

void MonetizationService::Init() {
    // The mediation module only reports readiness through its status here; there is no ready callback
    // to wait for.
    _initialised = Brightloop::BLMax::Status() == Brightloop::InitializationStatus::COMPLETED;
    vb::Log::Info(std::string("[MonetizationService] Init: mediation ") + (_initialised ? "ready" : "not ready"));
}

bool MonetizationService::AdsOn() const {
    auto* finder = ConfigFinder::Instance();
    auto* config = finder ? finder->MonetizationConfig() : nullptr;
    return config && config->ShowAds;
}

void MonetizationService::ShowBannerAd(const std::string& placement) {
    auto* finder = ConfigFinder::Instance();
    auto* config = finder ? finder->MonetizationConfig() : nullptr;
    if (!config || !config->ShowAds || !config->ShowBannerAds || !_initialised) return;
    _bannerPlacement = placement;
    _bannerAdDisplayed = true;
    OnBannerAdDisplayed.Invoke();
}

void MonetizationService::HideBannerAd() {
    OnBannerAdClosed.Invoke();
    _bannerAdDisplayed = false;
}

void MonetizationService::ShowInterstitialAd(const std::string& placement) {
    _requests.push_back(placement);
    if (!AdsOn()) {
        vb::Log::Info("[MonetizationService] Adverts off: interstitial '" + placement + "' skipped");
        return;
    }
    // The pacing layer may show nothing; without a network it never does.
    vb::Log::Info("[MonetizationService] Interstitial '" + placement + "' requested, none available");
}

void MonetizationService::ShowRewardedAd(const std::string& placement, std::function<void(bool)> onResult) {
    _requests.push_back("rewarded:" + placement);
    bool earned = !AdsOn();
    if (earned)
        vb::Log::Info("[MonetizationService] Adverts off: rewarded '" + placement + "' granted");
    else
        vb::Log::Info("[MonetizationService] Rewarded '" + placement + "' could not be shown");
    if (onResult) onResult(earned);
}

bool MonetizationService::RewardedAdReady() const { return !AdsOn() || _rewardedLoaded; }

}  // namespace Pellow
