/*
 * Turns screen requests for advertisements into calls on the router or the mediation, gated by the
 * monetisation configuration and, for banners, by a readiness flag that is set once and not
 * cleared here. Init must run before a banner can show, since it either sets that flag at once or
 * subscribes to the two start events that set it later. Interstitial and rewarded requests do not
 * wait for the flag; they are recorded first and then handed to AdsController. A rewarded callback
 * travels with its request, and is answered here only when the request goes no further.
 */
#include "liveops/MonetizationService.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "hosted/MediationSdk.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"
#include "liveops/AdsController.h"
#include "liveops/AnalyticsService.h"

namespace Pellow {

VB_COMPONENT(MonetizationService);

using ServiceLocator::Service;

void MonetizationService::Awake() { Service<MonetizationService>::Register(this); }

void MonetizationService::Start() {
    // The social network's advertising SDK is told that no data-processing options apply: it keeps none
    // in this build, so there is nothing to hand it.
}

// The subscribed lambdas hold a raw `this`, so they must be removed before the component goes. An
// id of zero means Init never subscribed, either because it did not run or because mediation was
// already up.
void MonetizationService::OnDestroy() {
    if (_managerSubscription && Brightloop::BLMediationManager::HasInstance())
        Brightloop::BLMediationManager::Instance()->Callbacks().OnInitialized.Unsubscribe(_managerSubscription);
    if (_maxSubscription && Brightloop::BLMax::HasInstance())
        Brightloop::BLMax::Instance()->Callbacks().OnInitialized.Unsubscribe(_maxSubscription);
    Service<MonetizationService>::Unregister(this, true);
}

void MonetizationService::Init() {
    auto* manager = Brightloop::BLMediationManager::Instance();
    // Either state is enough: the SDK module can be COMPLETED while the manager is still
    // unfinished, and a start that is already over is not waited for.
    if (manager->IsInitialized() || Brightloop::BLMax::Status() == Brightloop::InitializationStatus::COMPLETED) {
        LumetAdManagerReady();
        return;
    }
    // Wait for the manager's own start, or for the SDK module's when an optional child of the manager
    // fails and leaves the manager unfinished. The manager's command slot is the SDK module's, so it
    // is left alone.
    if (!_managerSubscription)
        _managerSubscription = manager->Callbacks().OnInitialized.Subscribe(this, [this](bool ok) {
            // A failed start is ignored and leaves the service unready, with the subscription
            // still in place.
            if (ok) LumetAdManagerReady();
        });
    // The zero checks keep a repeated Init from subscribing twice.
    if (!_maxSubscription)
        _maxSubscription = Brightloop::BLMax::Instance()->Callbacks().OnInitialized.Subscribe(this, [this](bool ok) {
            if (ok) LumetAdManagerReady();
        });
}

void MonetizationService::LumetAdManagerReady() {
    // Both subscriptions can report success, so the second call has to do nothing.
    if (_isInitialized) return;
    _isInitialized = true;
    vb::Log::Info("[MonetizationService] Mediation ready");
}

// A missing finder or a missing configuration counts as adverts off.
bool MonetizationService::AdsOn() const {
    auto* finder = ConfigFinder::Instance();
    auto* config = finder ? finder->MonetizationConfig() : nullptr;
    return config && config->ShowAds;
}

bool MonetizationService::BannersOn() const {
    auto* finder = ConfigFinder::Instance();
    auto* config = finder ? finder->MonetizationConfig() : nullptr;
    return config && config->ShowAds && config->ShowBannerAds;
}

void MonetizationService::ShowBannerAd(const std::string& adRequestAction) {
    if (!BannersOn() || !_isInitialized) return;
    try {
        if (_showBanner)
            _showBanner("default");
        else
            Brightloop::BLMediation::ShowBanner("default");
    } catch (const std::exception& e) {
        // Nothing was shown: the layouts keep their room and the request keeps no action.
        vb::Log::Error(e.what());
        AnalyticsService::TrackLumetException(e.what(), "ShowBannerAd");
        return;
    }
    // State is written before the event is raised, so a listener that asks BannerAdDisplayed() or
    // LastAdCheckedFromAction() already sees this request.
    _lastAdCheckedFromAction = adRequestAction;
    _bannerAdDisplayed = true;
    OnBannerAdDisplayed.Invoke();
}

void MonetizationService::HideBannerAd() {
    Brightloop::BLMediation::HideBanner();
    OnBannerAdClosed.Invoke();
    _bannerAdDisplayed = false;
}

// Converts density-independent units to pixels, with 160 dpi as one pixel per unit. Unmeasured at
// 320 dpi, this gives 50 * (320 / 160) = 100 pixels.
float MonetizationService::GetBannerAdHeight() const {
    float h = _bannerAdHeight != 0.0f ? _bannerAdHeight : DefaultBannerHeight;
    return h * (vb::Screen::dpi() / 160.0f);
}

// The ad unit is ignored: one height is kept for all banners, and each call overwrites it.
void MonetizationService::SaveBannerHeight(const std::string&) {
    _bannerAdHeight = vb::hosted::MediationSdk::Instance().GetAdaptiveBannerHeight(-1.0f);
}

void MonetizationService::ShowInterstitialAd(const std::string& adRequestAction) {
    // Recorded before the adverts check, so the list also holds requests that went nowhere.
    _requests.push_back(adRequestAction);
    if (!AdsOn()) return;
    // The maker's router paces it and may show nothing.
    if (auto* ads = AdsController::Instance())
        ads->ShowInterstitial();
    else
        vb::Log::Info("[MonetizationService] Interstitial '" + adRequestAction + "' requested, no router");
}

void MonetizationService::ShowRewardedAd(const std::string& adRequestAction, std::function<void(bool)> callback) {
    _requests.push_back("rewarded:" + adRequestAction);
    if (!AdsOn()) {
        if (callback) callback(true);
        return;
    }
    if (auto* ads = AdsController::Instance()) {
        // The callback is moved away here, so it must not be used after this point; the return
        // keeps the fallback below from touching it.
        ads->ShowRewarded(std::move(callback));
        return;
    }
    // No router: say so rather than leave the screen waiting.
    vb::Log::Info("[MonetizationService] Rewarded '" + adRequestAction + "' could not be shown");
    if (callback) callback(false);
}

void MonetizationService::ShowRewarded(std::function<void(bool)> onComplete) {
    _requests.push_back("rewarded:shop");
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

bool MonetizationService::RewardedAdReady() const {
    // With adverts off a rewarded request is granted at once, so the screens may offer it.
    if (!AdsOn()) return true;
    // -1 means no test value was set, and 0 or 1 replaces the mediation's answer. It is read after
    // the adverts check, so a test value of 0 still gives true when adverts are off.
    if (_rewardedLoadedForTests >= 0) return _rewardedLoadedForTests == 1;
    return Brightloop::BLMediationManager::HasInstance() && Brightloop::BLMediation::IsRewardedReady();
}

bool MonetizationService::InterstitialAdReady() const {
    // The configuration is not consulted here; without a manager instance the answer is false and
    // mediation is not asked.
    return Brightloop::BLMediationManager::HasInstance() && Brightloop::BLMediation::IsInterstitialReady();
}

void MonetizationService::BannerAdImpression(const std::string& adNetwork, const std::string&, double revenue,
                                             const std::string&, int) {
    // The impression carries no action of its own, so it is credited to the last accepted banner
    // request, or to an empty action if there was none.
    AnalyticsService::TrackBannerAdViewed(_lastAdCheckedFromAction, revenue, adNetwork);
}

void MonetizationService::InterstitialAdImpression(const std::string&, const std::string& adNetwork,
                                                   const std::string&, double revenue, const std::string&, int) {
    AnalyticsService::TrackInterstitialAdViewed(_lastAdCheckedFromAction, revenue, adNetwork);
}

void MonetizationService::RewardedAdImpression(const std::string&, const std::string& adNetwork, const std::string&,
                                               double revenue, const std::string&, int) {
    AnalyticsService::TrackRewardedAdViewed(_lastAdCheckedFromAction, revenue, adNetwork);
}

void MonetizationService::InterstitialAdDismissed(const std::string&, const std::string&) {}

void MonetizationService::OnBannerAdLoaded(const std::string&) {
    // Covers a banner that finishes loading when banners are off or the service is not ready. It
    // goes straight to mediation, so OnBannerAdClosed is not raised.
    if (!BannersOn() || !_isInitialized) Brightloop::BLMediation::HideBanner();
}

}  // namespace Pellow
