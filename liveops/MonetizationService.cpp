/*
 * Answers the screens' advert requests and holds the remote values they read. Awake registers the
 * service and picks up remote integers that have already arrived; Init must find the mediation
 * module ready before a banner can show. Interstitial and rewarded requests are recorded first,
 * then checked against the configuration where that applies, and handed to AdsController if there
 * is one.
 */
#include "liveops/MonetizationService.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "kit/monetisation/BLMax.h"
#include "liveops/AdsController.h"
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

// The status is read once per call: a module that becomes ready later counts only after another
// Init, and until then ShowBannerAd returns without raising its event.
void MonetizationService::Init() {
    // The mediation module only reports readiness through its status here; there is no ready callback
    // to wait for.
    _initialised = Brightloop::BLMax::Status() == Brightloop::InitializationStatus::COMPLETED;
    vb::Log::Info(std::string("[MonetizationService] Init: mediation ") + (_initialised ? "ready" : "not ready"));
}

// A missing finder or configuration counts as adverts off, so ShowRewardedAd then grants the
// reward.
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
    // Raised before the flag falls, so listeners still read BannerAdDisplayed as it was.
    OnBannerAdClosed.Invoke();
    _bannerAdDisplayed = false;
}

void MonetizationService::ShowInterstitialAd(const std::string& placement) {
    _requests.push_back(placement);
    if (!AdsOn()) {
        vb::Log::Info("[MonetizationService] Adverts off: interstitial '" + placement + "' skipped");
        return;
    }
    // The maker's router paces it and may show nothing.
    if (auto* ads = AdsController::Instance())
        ads->ShowInterstitial();
    else
        vb::Log::Info("[MonetizationService] Interstitial '" + placement + "' requested, none available");
}

void MonetizationService::ShowRewarded(std::function<void(bool)> onComplete) {
    _requests.push_back("rewarded:shop");
    // A network that was set takes the request ahead of the router. Unlike ShowRewardedAd, this
    // path does not ask AdsOn, so switching adverts off grants nothing here.
    if (_rewardedNetwork) {
        _rewardedNetwork(std::move(onComplete));
        return;
    }
    if (auto* ads = AdsController::Instance()) {
        ads->ShowRewarded(std::move(onComplete));
        return;
    }
    vb::Log::Info("failed to show rewarded");
    if (onComplete) onComplete(false);
}

void MonetizationService::ShowRewardedAd(const std::string& placement, std::function<void(bool)> onResult) {
    _requests.push_back("rewarded:" + placement);
    if (!AdsOn()) {
        vb::Log::Info("[MonetizationService] Adverts off: rewarded '" + placement + "' granted");
        // The screen gets its reward without an advert.
        if (onResult) onResult(true);
        return;
    }
    if (auto* ads = AdsController::Instance()) {
        ads->ShowRewarded(std::move(onResult));
        return;
    }
    vb::Log::Info("[MonetizationService] Rewarded '" + placement + "' could not be shown");
    if (onResult) onResult(false);
}

bool MonetizationService::RewardedAdReady() const { return !AdsOn() || _rewardedLoaded; }

}  // namespace Pellow
