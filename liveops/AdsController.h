#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "liveops/InterstitialReward.h"

namespace Pellow {

// The maker's advertisement router: an interstitial goes through the hub's pacing, then straight to a
// channel or through the reward countdown; interstitials and rewarded advertisements go to the ad/offer
// layer when it can show them, else to the kit's mediation. A rewarded request that no channel can
// show is answered false, once, so the asker is never left waiting.
class AdsController : public vb::Component {
public:
    // How the device reaches the internet, as the engine reports it.
    enum class InternetReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
    static constexpr const char* HighValuePlacementIOS = "4692122cf6159785";
    static constexpr const char* HighValuePlacementOther = "d6c20a61d5a11152";

    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void OnDestroy() override;

    static AdsController* Instance() { return _instance; }

    void ShowInterstitial();
    void ShowInterstitialImmediatly();
    void ShowRewarded(std::function<void(bool)> callback);

    InterstitialReward* ISReward() const { return _isReward.get(); }
    void SetISRewardForTests(InterstitialReward* reward) { _isReward = reward; }
    // What the device's connection is; none when shipped, so "offline".
    InternetReachability internetReachability = InternetReachability::NotReachable;
    bool offline() const { return internetReachability == InternetReachability::NotReachable; }
    // The interstitial placement of this show ("HighValueAds" read now).
    static std::string InterstitialPlacement();

private:
    vb::Ref<InterstitialReward> _isReward;
    static inline AdsController* _instance = nullptr;
};

}  // namespace Pellow
