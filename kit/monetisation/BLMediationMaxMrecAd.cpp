/*
 * Drives one medium-rectangle ad unit through the SDK's banner calls, using the MREC format. The
 * view is created once, on the first load, and each load, the first included, then requests an
 * advertisement. The placement is set before the unit is shown.
 */
#include "kit/monetisation/BLMediationMaxMrecAd.h"

#include "engine/core/TypeRegistry.h"
#include "hosted/MediationSdk.h"
#include "kit/monetisation/BLMaxUnitEvents.h"
#include "kit/monetisation/BLMediationSettings.h"

namespace Brightloop {

VB_COMPONENT(BLMediationMaxMrecAd);

using vb::hosted::AdFormat;
using vb::hosted::MediationSdk;

namespace {
// Out-of-range values, such as 9 or -1, become BottomCenter, although the position used without
// settings is Centered.
int Position(BLAdPosition position) {
    int p = static_cast<int>(position);
    return p >= 9 || p < 0 ? static_cast<int>(BLAdPosition::BottomCenter) : p;
}
}  // namespace

void BLMediationMaxMrecAd::InitializeCallbacks() { BLMaxUnitEvents::Subscribe(this, AdFormat::MREC, false); }

void BLMediationMaxMrecAd::LoadAd() {
    MediationSdk& sdk = MediationSdk::Instance();
    if (!_created) {
        _created = true;
        BLMediationSettings* settings = BLMediationSettings::settings();
        sdk.CreateBanner(AdFormat::MREC, _adId, Position(settings ? settings->MrecPosition : BLAdPosition::Centered));
    }
    sdk.LoadAd(AdFormat::MREC, _adId);
}

void BLMediationMaxMrecAd::ShowAd() {
    MediationSdk& sdk = MediationSdk::Instance();
    sdk.SetBannerPlacement(AdFormat::MREC, _adId, ShowingAdInfo.Placement());
    sdk.ShowBanner(AdFormat::MREC, _adId);
}

void BLMediationMaxMrecAd::HideAd() { MediationSdk::Instance().HideBanner(AdFormat::MREC, _adId); }

}  // namespace Brightloop
