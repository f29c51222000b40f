#include "liveops/MonetizationService.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "kit/monetisation/BLMax.h"

namespace Pellow {

VB_COMPONENT(MonetizationService);

using ServiceLocator::Service;

void MonetizationService::Awake() { Service<MonetizationService>::Register(this); }

void MonetizationService::OnDestroy() { Service<MonetizationService>::Unregister(this, true); }

void MonetizationService::Init() {
    // The mediation module only reports readiness through its status here; there is no ready callback
    // to wait for.
    _initialised = BLMax::Status() == InitializationStatus::COMPLETED;
    vb::Log::Info(std::string("[MonetizationService] Init: mediation ") + (_initialised ? "ready" : "not ready"));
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

}  // namespace Pellow
