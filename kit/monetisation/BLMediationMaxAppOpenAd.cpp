/*
 * Ties an app-open unit to the mediation SDK, using the AppOpen format and _adId to load, test and
 * show it.
 */
#include "kit/monetisation/BLMediationMaxAppOpenAd.h"

#include "engine/core/TypeRegistry.h"
#include "hosted/MediationSdk.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/monetisation/BLMaxUnitEvents.h"

namespace Brightloop {

VB_COMPONENT(BLMediationMaxAppOpenAd);

using vb::hosted::AdFormat;
using vb::hosted::MediationSdk;

void BLMediationMaxAppOpenAd::InitializeCallbacks() {
    // Subscribed before SetUpAppOpen, so events that follow from the setup find their handlers.
    BLMaxUnitEvents::Subscribe(this, AdFormat::AppOpen, true);
    SetUpAppOpen();
}

bool BLMediationMaxAppOpenAd::IsReady() const {
    return !BrightloopSDK::IsNoAd(BLAdType::AppOpen) && MediationSdk::Instance().IsAdReady(AdFormat::AppOpen, _adId);
}

void BLMediationMaxAppOpenAd::LoadImpl() { MediationSdk::Instance().LoadAd(AdFormat::AppOpen, _adId); }

// The placement is read from ShowingAdInfo, which must be filled in before this call.
void BLMediationMaxAppOpenAd::ShowAd() { MediationSdk::Instance().ShowAd(AdFormat::AppOpen, _adId, ShowingAdInfo.Placement()); }

}  // namespace Brightloop
