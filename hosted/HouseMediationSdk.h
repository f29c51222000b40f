#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "hosted/MediationSdk.h"

namespace vb {
class DeveloperOptions;
class GameObject;
}  // namespace vb

namespace vb::hosted {

class HouseAdView;

// The house network: it fills every unit (network "House", impressions of revenue 0) and shows
// placeholders in the game window on a canvas above the kit's popups. Interstitial and app-open: a
// full-screen card with a close button; rewarded: the same with a countdown, rewarded when it has
// ended and not when closed earlier; banner: a strip at its anchor; medium rectangle: a box. Chosen
// for a run by a command-line switch, or by a test.
class HouseMediationSdk : public MediationSdk {
public:
    HouseMediationSdk();
    ~HouseMediationSdk() override;

    // Makes this the SDK the game talks to until it is destroyed or another is set.
    void Install();

    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    void LoadAd(AdFormat format, const std::string& adUnitId) override;
    bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
    void ShowAd(AdFormat format, const std::string& adUnitId, const std::string& placement) override;
    void CreateBanner(AdFormat format, const std::string& adUnitId, int position) override;
    void ShowBanner(AdFormat format, const std::string& adUnitId) override;
    void HideBanner(AdFormat format, const std::string& adUnitId) override;
    float GetAdaptiveBannerHeight(float width) const override;
    void ShowMediationDebugger() override;

    // The open full-screen placeholder, if any (the bot presses its close button).
    HouseAdView* OpenAd() const { return _open.get(); }
    // The placeholder of a shown banner or medium rectangle, if any.
    GameObject* BannerView(const std::string& adUnitId) const;

    // The debugger's panel once shown.
    DeveloperOptions* debugger() const { return _debugger.get(); }

    // The installed house network, if that is the SDK the game talks to.
    static HouseMediationSdk* Current();

private:
    GameObject* Canvas();
    MediationAdInfo Info(AdFormat format, const std::string& adUnitId, const std::string& placement) const;
    void Closed(AdFormat format, const std::string& adUnitId, const MediationAdInfo& info, bool earned);

    bool _initialized = false;
    bool _installed = false;
    std::set<std::string> _ready;
    std::map<std::string, int> _positions;
    std::map<std::string, Ref<GameObject>> _banners;
    Ref<GameObject> _canvas;
    Ref<HouseAdView> _open;
    std::unique_ptr<DeveloperOptions> _debugger;
};

}  // namespace vb::hosted
