#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Pellow {

// The game side of advertising: readiness of the mediation kit and the banner. Registered as a
// service while it lives.
class MonetizationService : public vb::Component {
public:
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
    const std::string& bannerPlacement() const { return _bannerPlacement; }

    vb::Event<> OnBannerAdDisplayed;
    vb::Event<> OnBannerAdClosed;

private:
    bool _initialised = false;
    bool _bannerAdDisplayed = false;
    float _bannerAdHeight = 0;
    std::string _bannerPlacement;
};

}  // namespace Pellow
