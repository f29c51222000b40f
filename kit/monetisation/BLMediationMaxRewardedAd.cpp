/*
 * Loads and shows one rewarded ad unit through the mediation SDK and relays its reward. The reward
 * comes through its own event, apart from the result of the show call.
 */
#include "kit/monetisation/BLMediationMaxRewardedAd.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/MediationSdk.h"
#include "kit/monetisation/BLMaxUnitEvents.h"

namespace Brightloop {

VB_COMPONENT(BLMediationMaxRewardedAd);

using vb::hosted::AdFormat;
using vb::hosted::MediationSdk;

void BLMediationMaxRewardedAd::InitializeCallbacks() {
    BLMaxUnitEvents::Subscribe(this, AdFormat::Rewarded, true);
    MediationSdk::Instance().Events(AdFormat::Rewarded).OnAdReceivedReward.Subscribe(
        this, [this](const std::string& id, const vb::hosted::MediationAdInfo&) {
            // The event belongs to the format, not to one unit, so the id check keeps another
            // unit's reward out.
            if (id == _adId) RelayReward();
        });
}

bool BLMediationMaxRewardedAd::IsReady() const { return MediationSdk::Instance().IsAdReady(AdFormat::Rewarded, _adId); }

void BLMediationMaxRewardedAd::LoadAd() { MediationSdk::Instance().LoadAd(AdFormat::Rewarded, _adId); }

void BLMediationMaxRewardedAd::ShowImpl() {
    // Copied before the show, so both outcomes report the placement it began with: "Shop" gives
    // "RewardedShop:succeeded" or "RewardedErrorShop:UserQuitBeforeEndingAd".
    std::string placement = ShowingAdInfo.Placement();
    try {
        MediationSdk::Instance().ShowAd(AdFormat::Rewarded, _adId, placement);
        BLAnalytics::NewDesignEvent("Rewarded" + placement + ":succeeded");
    } catch (const std::exception& e) {
        BLAnalytics::NewDesignEvent("RewardedError" + placement + ":UserQuitBeforeEndingAd");
        vb::Log::Error(std::string("Rewarded show failed: ") + e.what());
        throw;
    }
}

}  // namespace Brightloop
