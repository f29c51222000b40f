/*
 * Routes advertisement requests to one of two channels, MeticaManager or BLMediation.
 * ShowInterstitial first asks the hub whether one may be shown, then either calls
 * ShowInterstitialImmediatly, which picks the channel, or hands over to the reward overlay.
 * ShowRewarded picks its channel by readiness and passes the callback along. Settings come from
 * the hub's configuration and are read at each request.
 */
#include "liveops/AdsController.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/tools/CurrentPlatform.h"
#include "kit/monetisation/BLMediation.h"
#include "liveops/InterstitialReward.h"
#include "liveops/MP_MurrowObject.h"
#include "liveops/MeticaManager.h"
#include "liveops/Murrow_RC_Vars.h"

namespace Pellow {

VB_COMPONENT(AdsController);

void AdsController::Serialize(vb::FieldIO& io) {
    io("ISReward", _isReward);
    int reach = static_cast<int>(internetReachability);
    io("internetReachability", reach);
    // A stored number outside the enum's 0 to 2 becomes 0, NotReachable, before the cast back.
    if (reach < 0 || reach > 2) reach = 0;
    internetReachability = static_cast<InternetReachability>(reach);
}

void AdsController::Awake() { _instance = this; }

void AdsController::OnDestroy() {
    // Cleared only while it still points here, so the end of an older controller does not unset a
    // newer one.
    if (_instance == this) _instance = nullptr;
}

std::string AdsController::InterstitialPlacement() {
    if (!Brightloop::BLRemoteConfig::GetBooleanValue("HighValueAds")) return "default";
    return Brightloop::CurrentPlatform::Is(Brightloop::Platform::IOS) ? HighValuePlacementIOS : HighValuePlacementOther;
}

void AdsController::ShowInterstitial() {
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    if (!hub || !hub->MP_Can_Show_Inter()) return;
    if (!hub->rc_config()->IS_reward_enabled) {
        ShowInterstitialImmediatly();
        return;
    }
    if (_isReward)
        _isReward->ShowInterstitialReward();
    else
        vb::Log::Warning("[AdsController] No interstitial reward overlay; the interstitial is not shown");
}

void AdsController::ShowInterstitialImmediatly() {
    // With this layer enabled the mediation is not tried at all: if no interstitial is ready, one
    // is loaded for a later request and this one shows nothing.
    if (MeticaManager::IsMeticaAdsEnabled()) {
        if (MeticaManager::IsInterstitialReady()) {
            vb::Log::Info("[AdsController] The ad/offer layer shows the interstitial");
            MeticaManager::ShowInterstitial();
        } else {
            MeticaManager::LoadInterstitial();
        }
        return;
    }
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    bool offlineAds = hub && hub->rc_config()->offline_ads_enabled;
    if ((offline() && offlineAds) || !Brightloop::BLMediation::IsInterstitialReady()) {
        vb::Log::Info("failed to show interstitial");
        return;
    }
    Brightloop::BLMediation::ShowInterstitial(InterstitialPlacement());
}

void AdsController::ShowRewarded(std::function<void(bool)> callback) {
    // Unlike the interstitial path, an unready first channel falls through to the mediation below.
    if (MeticaManager::IsRewardedReady()) {
        vb::Log::Info("[AdsController] The ad/offer layer shows the rewarded advertisement");
        MeticaManager::ShowRewarded(std::move(callback));
        return;
    }
    MP_MurrowObject* hub = MP_MurrowObject::instance();
    bool offlineAds = hub && hub->rc_config()->offline_ads_enabled;
    if ((offline() && offlineAds) || !Brightloop::BLMediation::IsRewardedReady()) {
        vb::Log::Info("failed to show rewarded");
        if (callback) callback(false);
        return;
    }
    Brightloop::BLMediation::ShowRewarded(
        [callback = std::move(callback)](bool watched) {
            // The hub is looked up again when the advertisement ends, as the one from the time of
            // the request may be gone by then.
            MP_MurrowObject* hub = MP_MurrowObject::instance();
            // Only a fully watched advertisement restarts the pacing, and it does so before the
            // callback runs, so the asker already sees the new date.
            if (watched && hub && hub->rc_config()->reset_cooldown_rwrd) {
                vb::Log::Info("Resetting cooldown after rewarded ad completion");
                hub->SetCurrentDate();
            }
            if (callback) callback(watched);
        },
        "default");
}

}  // namespace Pellow
