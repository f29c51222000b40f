/*
 * Loads, checks and shows one interstitial ad unit through the mediation SDK, passing _adId with
 * each call. InitializeCallbacks subscribes the object to the unit events of its format.
 */
#include "kit/monetisation/BLMediationMaxInterstitialAd.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/MediationSdk.h"
#include "kit/monetisation/BLMaxUnitEvents.h"

namespace Brightloop {

VB_COMPONENT(BLMediationMaxInterstitialAd);

using vb::hosted::AdFormat;
using vb::hosted::MediationSdk;

void BLMediationMaxInterstitialAd::InitializeCallbacks() { BLMaxUnitEvents::Subscribe(this, AdFormat::Interstitial, true); }

bool BLMediationMaxInterstitialAd::IsReady() const {
    return MediationSdk::Instance().IsAdReady(AdFormat::Interstitial, _adId);
}

void BLMediationMaxInterstitialAd::LoadImpl() { MediationSdk::Instance().LoadAd(AdFormat::Interstitial, _adId); }

void BLMediationMaxInterstitialAd::ShowImpl() {
    try {
        MediationSdk::Instance().ShowAd(AdFormat::Interstitial, _adId, ShowingAdInfo.Placement());
    } catch (const std::exception& e) {
        // Sent for any std::exception that leaves ShowAd, whatever its cause.
        BLAnalytics::NewDesignEvent("Error:UserQuitBeforeEndingAd");
        vb::Log::Error(std::string("Interstitial show failed: ") + e.what());
        // Rethrown after it is recorded, so the caller still learns that the show failed.
        throw;
    }
}

}  // namespace Brightloop
