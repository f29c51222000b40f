/*
 * Puts a header-bidding step between the SDK module's start and its ad loading. A routine waits
 * for the SDK module, then subscribes to its start and replaces its loading hook; a successful
 * start initializes this module, which reads the slot ids and starts the bidding SDK. When the
 * hook runs, a format with a slot goes to its request method and one without is loaded straight
 * away. Bid answers arrive later through callbacks, which attach the result and then load the
 * unit.
 */
#include "kit/monetisation/BLAmazonWithMax.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/BiddingSdk.h"
#include "hosted/MediationSdk.h"
#include "kit/monetisation/BLMax.h"
#include "kit/monetisation/BLMediationManager.h"

namespace Brightloop {

VB_COMPONENT(BLAmazonWithMax);

using vb::hosted::AdFormat;
using vb::hosted::BiddingSdk;
using vb::hosted::MediationSdk;

namespace {
// Blanks alone become an empty string, so the emptiness tests in InitializeAds treat such an id as
// not set; " ab1 " becomes "ab1".
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

IBLMediationAd* FirstUnit(BLAdType type) {
    // Instance() is reached only once an SDK module is known or found in the scene; otherwise the
    // null result tells callers there is nothing to load.
    if (!BLMax::HasInstance() && vb::GameObject::FindObjectsOfType<BLMax>().empty()) return nullptr;
    return BLMax::Instance()->GetDefaultAdUnit(type);
}

AdFormat FamilyOf(BLAdType type) {
    // The rectangle's bid goes with the banner family's call.
    switch (type) {
        case BLAdType::Interstitial: return AdFormat::Interstitial;
        case BLAdType::Rewarded: return AdFormat::Rewarded;
        default: return AdFormat::Banner;
    }
}
}  // namespace

BLModule* BLAmazonWithMax::Parent() const { return BLMediationManager::Instance(); }

void BLAmazonWithMax::InitializeCallbacks() { _takeOver = vb::StartRoutine(this, TakeOver()); }

vb::Routine BLAmazonWithMax::TakeOver() {
    co_await vb::WaitUntil([] { return BLMax::HasInstance() || !vb::GameObject::FindObjectsOfType<BLMax>().empty(); });
    BLMax* max = BLMax::Instance();
    _maxInitialized = max->Callbacks().OnInitialized.Subscribe(this, [this](bool ok) { InitializeAfterMax(ok); });
    // If the hook runs before InitializeModule has filled the slot ids, they are still empty and
    // each format takes the plain load.
    max->Callbacks().InitializeAds.Set([this] { InitializeAds(); });
}

void BLAmazonWithMax::ClearInitialization() {
    // Stopped first, so that a wait still pending can't install the hooks after they have been
    // undone.
    vb::StopRoutine(_takeOver);
    if (BLMax::HasInstance()) {
        BLMax::Instance()->Callbacks().OnInitialized.Unsubscribe(_maxInitialized);
        // The SDK module loads on its own again.
        BLMax* max = BLMax::Instance();
        max->Callbacks().InitializeAds.Set([max] { max->LoadAds(); });
    }
    _maxInitialized = 0;
}

void BLAmazonWithMax::InitializeAfterMax(bool success) {
    if (success) Initialize();
}

void BLAmazonWithMax::InitializeModule() {
    BLAmazonSettings* s = Settings();
    _appId = Trim(s->AppID());
    BannerSlot banner = s->BannerSlotId();
    _bannerSlotId = Trim(banner.UnitId);
    _bannerWidth = banner.Width;
    _bannerHeight = banner.Height;
    _interstitialSlotId = Trim(s->InterSlotId());
    _interstitialVideoSlotId = Trim(s->InterVideoSlotId());
    _rewardedVideoSlotId = Trim(s->RewardedVideoSlotId());
    _mrecSlotId = Trim(s->MrecSlotId());
    if (_appId.empty()) return;  // the watchdog reports the failure
    BiddingSdk& sdk = BiddingSdk::Instance();
    sdk.Initialize(_appId);
    vb::StartRoutine(this, CheckBiddingSdk());
    sdk.SetUseGeoLocation(s->useGeoLocation);
    sdk.SetTesting(s->enableTesting);
    sdk.SetLogging(s->enableLogging);
}

vb::Routine BLAmazonWithMax::CheckBiddingSdk() {
    float counted = 0;
    for (;;) {
        // Tested before the time limit, so an SDK that becomes ready during the last wait still
        // counts as started. The limit adds up nominal waits: about fifty of 0.2 reach 10.
        if (BiddingSdk::Instance().IsInitialized()) {
            InitializationComplete(true);
            co_return;
        }
        if (counted >= 10.0f) {
            InitializationComplete(false);
            co_return;
        }
        co_await vb::WaitForSeconds(0.2f);
        counted += 0.2f;
    }
}

void BLAmazonWithMax::LoadDefault(int type) {
    if (IBLMediationAd* unit = FirstUnit(static_cast<BLAdType>(type))) unit->Load();
}

void BLAmazonWithMax::InitializeAds() {
    Log("Initialize Ads");
    if (_bannerSlotId.empty()) LoadDefault(static_cast<int>(BLAdType::Banner));
    else RequestBanner();
    // The video slot wins: with both interstitial slots set, the first call bids on the video
    // slot, later calls load plainly, and the other slot is not used.
    if (!_interstitialVideoSlotId.empty()) RequestInterstitialVideo();
    else if (_interstitialSlotId.empty()) LoadDefault(static_cast<int>(BLAdType::Interstitial));
    else RequestInterstitial();
    if (_rewardedVideoSlotId.empty()) LoadDefault(static_cast<int>(BLAdType::Rewarded));
    else RequestRewardedVideo();
    if (!_mrecSlotId.empty()) RequestMREC();
    else LoadDefault(static_cast<int>(BLAdType::MREC));
}

// The log texts are kept as bare pointers until the answer comes, so they must outlive the
// request; the callers pass literals, or null for no log.
void BLAmazonWithMax::Bid(int type, const std::string& slot, int width, int height, bool video, const char* successLog,
                          const char* failureLog) {
    IBLMediationAd* unit = FirstUnit(static_cast<BLAdType>(type));
    if (!unit) return;
    std::string id = unit->AdUnitId();
    AdFormat family = FamilyOf(static_cast<BLAdType>(type));
    // The answer may come after this module is gone, so the reference is checked before logging.
    // Attaching and loading don't need the module, as LoadDefault is static, and happen either
    // way.
    vb::Ref<BLAmazonWithMax> self(this);
    auto attach = [self, id, family, type](const char* key, const std::string& value, const char* log) {
        if (BLAmazonWithMax* me = self.get(); me && log) me->Log(log);
        // Set before the load, so that the unit's request can carry it. A rectangle's value is
        // stored under the Banner family with the rectangle's own unit id.
        MediationSdk::Instance().SetLocalExtraParameter(family, id, key, value);
        LoadDefault(type);
    };
    BiddingSdk::Instance().RequestBid(
        {slot, width, height, video}, [attach, successLog](const std::string& r) { attach("amazon_ad_response", r, successLog); },
        [attach, failureLog](const std::string& e) { attach("amazon_ad_error", e, failureLog); });
}

void BLAmazonWithMax::RequestBanner() {
    Log("Request Banner: " + _bannerSlotId + " - " + std::to_string(_bannerWidth) + "x" + std::to_string(_bannerHeight));
    Bid(static_cast<int>(BLAdType::Banner), _bannerSlotId, _bannerWidth, _bannerHeight, false,
        "Ad Banner Request - succeeded", "Ad Banner Request - error");
}

void BLAmazonWithMax::RequestInterstitialVideo() {
    if (!_isFirstInterVideoRequest) {
        LoadDefault(static_cast<int>(BLAdType::Interstitial));
        return;
    }
    // Cleared before the bid goes out, so a call made while the answer is pending loads the unit
    // plainly instead of bidding twice.
    _isFirstInterVideoRequest = false;
    Log("Request Interstitial Video: " + _interstitialVideoSlotId + " - 320x480");
    Bid(static_cast<int>(BLAdType::Interstitial), _interstitialVideoSlotId, 320, 480, true, nullptr, nullptr);
}

void BLAmazonWithMax::RequestInterstitial() {
    if (!_isFirstInterRequest) {
        LoadDefault(static_cast<int>(BLAdType::Interstitial));
        return;
    }
    _isFirstInterRequest = false;
    Bid(static_cast<int>(BLAdType::Interstitial), _interstitialSlotId, 0, 0, false, "Ad Interstitial Request - succeeded",
        "Ad Interstitial Request - error");
}

void BLAmazonWithMax::RequestRewardedVideo() {
    if (!_isFirstRewardedVideoRequest) {
        LoadDefault(static_cast<int>(BLAdType::Rewarded));
        return;
    }
    _isFirstRewardedVideoRequest = false;
    Log("Request Rewarded Video: " + _rewardedVideoSlotId + " - 320x480");
    Bid(static_cast<int>(BLAdType::Rewarded), _rewardedVideoSlotId, 320, 480, true, "Ad Rewarded Request - succeded",
        "Ad Rewarded Request - error");
}

void BLAmazonWithMax::RequestMREC() {
    Log("Request MREC: " + _mrecSlotId + " - 320x250");
    Bid(static_cast<int>(BLAdType::MREC), _mrecSlotId, 320, 250, false, "Ad MREC Request - succeeded",
        "Ad MREC Request - error");
}

}  // namespace Brightloop
