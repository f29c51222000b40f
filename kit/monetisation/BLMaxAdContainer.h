#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kit/core/BLAdType.h"
#include "engine/core/Ref.h"
#include "kit/monetisation/BLMediationAdAbstract.h"

namespace Brightloop {

// One format's waterfall: the units from the remote texts "max_ad_unit_0".."max_ad_unit_99" of this
// format and platform in priority order (or the settings' default id), loaded one after another until
// one fills; a full pass that fails waits 2^pass seconds before starting again (no cap). The first
// ready unit shows. Destroying the container destroys its units.
class BLMaxAdContainer {
public:
    static constexpr int kRemoteKeys = 100;
    static constexpr const char* kRemoteKeyPrefix = "max_ad_unit_";

    explicit BLMaxAdContainer(BLAdType type);
    ~BLMaxAdContainer();
    BLMaxAdContainer(const BLMaxAdContainer&) = delete;
    BLMaxAdContainer& operator=(const BLMaxAdContainer&) = delete;

    BLAdType AdType() const { return _type; }
    // The live units, in waterfall order.
    std::vector<IBLMediationAd*> AdUnitsOrdered() const;

    void LoadFirst();
    void LoadNext();
    // Shows the first ready unit; with none, interstitial and rewarded callers are told false at once
    // (a banner shows as soon as one loads).
    void Show(const std::string& placement, std::function<void(bool)> callback);
    bool IsAtLeastOneAdReady() const;
    bool IsAdShowing() const;
    int cycle() const { return _cycle; }
    int currentIndex() const { return _currentIndex; }
    // The seconds the next full pass waits: 2^cycle.
    double RetryDelay() const;

private:
    void OnAdLoaded(IBLMediationAd* unit);
    void OnLoadFailed(IBLMediationAd* unit);
    void OnAdClosed(IBLMediationAd* unit);
    void OnDisplayFailed(IBLMediationAd* unit);
    void Add(const std::string& id, int prio, int timeout);

    BLAdType _type;
    IBLMediationAd* Unit(size_t i) const { return _units[i].get(); }

    std::vector<vb::Ref<BLMediationAdAbstract>> _units;
    int _cycle = 0;
    int _currentIndex = 0;
    bool _showRequested = false;
    std::string currentPlacement;
    std::function<void(bool)> currentCallback;
};

}  // namespace Brightloop
