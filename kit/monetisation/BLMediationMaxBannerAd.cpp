/*
 * Drives one banner ad unit through the mediation SDK. The first load creates the banner, sets its
 * background colour and then requests an advertisement; later loads only request another one.
 * Showing passes on the current placement before the banner is made visible.
 */
#include "kit/monetisation/BLMediationMaxBannerAd.h"

#include "engine/core/TypeRegistry.h"
#include "hosted/MediationSdk.h"
#include "kit/monetisation/BLApplovinMaxSettings.h"
#include "kit/monetisation/BLMaxUnitEvents.h"
#include "kit/monetisation/BLMediationSettings.h"

namespace Brightloop {

VB_COMPONENT(BLMediationMaxBannerAd);

using vb::hosted::AdFormat;
using vb::hosted::MediationSdk;

namespace {
// Values outside 0 to 8, such as 9 or -1, become BottomCenter, so the SDK is not handed a position
// out of range.
int Position(BLAdPosition position) {
    int p = static_cast<int>(position);
    return p >= 9 || p < 0 ? static_cast<int>(BLAdPosition::BottomCenter) : p;
}
}  // namespace

void BLMediationMaxBannerAd::InitializeCallbacks() { BLMaxUnitEvents::Subscribe(this, AdFormat::Banner, false); }

void BLMediationMaxBannerAd::LoadAd() {
    MediationSdk& sdk = MediationSdk::Instance();
    if (!_created) {
        // Set before the SDK calls, so a load that arrives while they run takes the reload path
        // below.
        _created = true;
        BLMediationSettings* settings = BLMediationSettings::settings();
        sdk.CreateBanner(AdFormat::Banner, _adId, Position(settings ? settings->BannerPosition : BLAdPosition::BottomCenter));
        BLApplovinMaxSettings* max = BLApplovinMaxSettings::settings();
        sdk.SetBannerBackgroundColor(_adId, max ? max->BannerBackgroundColor : vb::Color(0, 0, 0, 0));
        sdk.LoadAd(AdFormat::Banner, _adId);
        return;
    }
    sdk.StopBannerAutoRefresh(_adId);
    sdk.LoadAd(AdFormat::Banner, _adId);
    sdk.StartBannerAutoRefresh(_adId);
}

void BLMediationMaxBannerAd::ShowAd() {
    MediationSdk& sdk = MediationSdk::Instance();
    sdk.SetBannerPlacement(AdFormat::Banner, _adId, ShowingAdInfo.Placement());
    sdk.ShowBanner(AdFormat::Banner, _adId);
}

void BLMediationMaxBannerAd::HideAd() { MediationSdk::Instance().HideBanner(AdFormat::Banner, _adId); }

}  // namespace Brightloop
