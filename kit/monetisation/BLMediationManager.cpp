/*
 * Routes show and hide requests to the command slots, and answers from the registered units which
 * formats are ready or showing. Each show with a callback wraps it in Once and runs the slot
 * through Invoke, which turns a standard exception into a false answer. A rewarded request may be
 * served by an interstitial instead, when the remote configuration, readiness and revenue allow
 * it. The unit pointers are not owned, so a unit must be unregistered before it is destroyed.
 */
#include "kit/monetisation/BLMediationManager.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "kit/core/BLCore.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/core/tools/InvariantNumber.h"
#include "kit/monetisation/BLAnalytics.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLMediationManager);

namespace {
// Sort key for AllAdUnits; it says nothing about revenue.
int Rank(BLAdType type) { return type == BLAdType::AppOpen ? 0 : type == BLAdType::Banner ? 1 : 2; }
}  // namespace

BLModule* BLMediationManager::Parent() const { return BLCore::Instance(); }

void BLMediationManager::InitializeCallbacks() {
    // Added before the consent handler is subscribed, so the defaults exist by the time it can
    // call Initialize. Backfill is off by default; its tracking is on but matters only once
    // backfill is enabled.
    BLRemoteConfig::AddDefaultValues({{"AppOpenFrequency", BLRemoteValue(int32_t{0})},
                                      {"AppOpenCoolDown", BLRemoteValue(int32_t{10})},
                                      {"AppOpenFirstSession", BLRemoteValue(int32_t{1})},
                                      {"AppOpenColdStart", BLRemoteValue(int32_t{1})},
                                      {"bl_enable_ad_load_request_tracking", BLRemoteValue(false)},
                                      {"bl_enable_int_backfill_for_rv", BLRemoteValue(false)},
                                      {"bl_enable_int_backfill_for_rv_tracking", BLRemoteValue(true)}});
    // The first display starts the timer. An app-open display resets it too, so it measures the
    // time since the last of either format.
    Callbacks().OnInterstitialAdDisplayed.Subscribe(this, [this](const BLAdInfo&) { _timeSinceLastInterstitial = 0; });
    Callbacks().OnAppOpenDisplayed.Subscribe(this, [this](const BLAdInfo&) { _timeSinceLastInterstitial = 0; });
    // The ids are kept because these events belong to other objects, and ClearInitialization needs
    // them to unsubscribe.
    _consentSubscription = BLUserConsent::OnComplete().Subscribe(this, [this] { Initialize(); });
    _removedSubscription = BrightloopSDK::Callbacks().OnAdsRemoved.Subscribe(this, [] { BLMediation::HideBanner(); });
    _restoredSubscription =
        BrightloopSDK::Callbacks().OnAdsRestored.Subscribe(this, [] { BLMediation::ForceInitializeAds(); });
}

void BLMediationManager::ClearInitialization() {
    BLUserConsent::OnComplete().Unsubscribe(_consentSubscription);
    // Without a core instance there are no callbacks to unsubscribe from.
    if (BLCore::HasInstance()) {
        BLCore::Instance()->Callbacks().OnAdsRemoved.Unsubscribe(_removedSubscription);
        BLCore::Instance()->Callbacks().OnAdsRestored.Unsubscribe(_restoredSubscription);
    }
    _consentSubscription = _removedSubscription = _restoredSubscription = 0;
}

void BLMediationManager::Update() {
    // Negative means that nothing has been displayed yet. Counting up from -1 would soon pass for
    // a real interval; after a display, two frames of 0.5 give 1.
    if (_timeSinceLastInterstitial >= 0) _timeSinceLastInterstitial += vb::Time::deltaTime();
}

void BLMediationManager::RegisterUnit(IBLMediationAd* unit) {
    if (!unit || std::find(AllAdUnits.begin(), AllAdUnits.end(), unit) != AllAdUnits.end()) return;
    AllAdUnits.push_back(unit);
    // Stable sorting keeps the order of registration within a rank: MREC, app-open, banner,
    // rewarded becomes app-open, banner, MREC, rewarded.
    std::stable_sort(AllAdUnits.begin(), AllAdUnits.end(),
                     [](IBLMediationAd* a, IBLMediationAd* b) { return Rank(a->adType()) < Rank(b->adType()); });
}

void BLMediationManager::UnregisterUnit(IBLMediationAd* unit) { std::erase(AllAdUnits, unit); }

bool BLMediationManager::IsAdReady(BLAdType type) const {
    return std::any_of(AllAdUnits.begin(), AllAdUnits.end(),
                       [type](IBLMediationAd* u) { return u->adType() == type && u->IsReady(); });
}

bool BLMediationManager::IsAdShowing(BLAdType type) const {
    return std::any_of(AllAdUnits.begin(), AllAdUnits.end(),
                       [type](IBLMediationAd* u) { return u->adType() == type && u->IsShowing(); });
}

IBLMediationAd* BLMediationManager::GetAdWithMaxRevenue(BLAdType type) const {
    IBLMediationAd* best = nullptr;
    // On equal revenue the unit registered first stays. Readiness plays no part, so a caller has
    // to ask IsAdReady as well.
    for (IBLMediationAd* u : AllAdUnits)
        if (u->adType() == type && (!best || u->AdInfoWithoutPlacement().Revenue > best->AdInfoWithoutPlacement().Revenue))
            best = u;
    return best;
}

BLMediationManager::AdCallback BLMediationManager::Once(AdCallback callback) {
    // An empty callback stays empty, so callers can still test the result before calling it.
    if (!callback) return {};
    // Copying a std::function copies what it captures; the shared pointer makes all copies of the
    // wrapper use up the same callback.
    auto pending = std::make_shared<AdCallback>(std::move(callback));
    return [pending](bool result) {
        if (!*pending) return;
        // Taken out before the call, so a callback that re-enters the wrapper or throws cannot be
        // run a second time.
        AdCallback call = std::move(*pending);
        *pending = nullptr;
        call(result);
    };
}

void BLMediationManager::Invoke(const char* prefix, const std::function<void()>& call, const AdCallback& callback) {
    try {
        call();
    } catch (const std::exception& e) {
        LogCritical({std::string(prefix) + e.what() + "\n(no stack trace)"});
        // If the slot had already answered before it threw, the Once wrapper drops this false and
        // the first answer stands.
        if (callback) callback(false);
    }
}

void BLMediationManager::ShowBanner(const std::string& placement) {
    if (!Callbacks().ShowBanner.IsSet()) return;
    Invoke("An exception was raised while Showing Banner Ad :", [&] { Callbacks().ShowBanner.Invoke(placement); });
}

void BLMediationManager::HideBanner() {
    if (!Callbacks().HideBanner.IsSet()) return;
    Invoke("An exception was raised while Closing Banner Ad :", [&] { Callbacks().HideBanner.Invoke(); });
}

void BLMediationManager::ShowInterstitial(AdCallback callback, const std::string& placement) {
    AdCallback once = Once(std::move(callback));
    // An empty slot would swallow the request, so the caller is answered here.
    if (!Callbacks().ShowInterstitial.IsSet()) {
        if (once) once(false);
        return;
    }
    Invoke("An exception was raised while Showing Interstitial Ad :",
           [&] { Callbacks().ShowInterstitial.Invoke(once, placement); }, once);
}

void BLMediationManager::ShowRewarded(AdCallback callback, const std::string& placement) {
    AdCallback once = Once(std::move(callback));
    IBLMediationAd* rewarded = GetAdWithMaxRevenue(BLAdType::Rewarded);
    IBLMediationAd* interstitial = GetAdWithMaxRevenue(BLAdType::Interstitial);
    // The null tests come first because the revenue comparison uses both pointers. Given a ready
    // interstitial, it wins by higher revenue or when no rewarded unit is ready: 0.05 against 0.02
    // shows the interstitial, while 0.05 each with a ready rewarded unit shows the rewarded one.
    bool backfill = rewarded && interstitial && BLRemoteConfig::GetBooleanValue("bl_enable_int_backfill_for_rv") &&
                    IsAdReady(BLAdType::Interstitial) &&
                    (rewarded->AdInfoWithoutPlacement().Revenue < interstitial->AdInfoWithoutPlacement().Revenue ||
                     !IsAdReady(BLAdType::Rewarded));
    if (!backfill) {
        if (!Callbacks().ShowRewarded.IsSet()) {
            if (once) once(false);
            return;
        }
        Invoke("An exception was raised while Showing Rewarded Ad :",
               [&] { Callbacks().ShowRewarded.Invoke(once, placement); }, once);
        return;
    }
    // The reward belongs to this interstitial alone: paid on its close (true), once; a display failure or a
    // refused show (false) drops it.
    BLAdInfo interstitialInfo = interstitial->AdInfoWithoutPlacement();
    // Both infos are copied before the show, so the reward and the tracking event describe the
    // pair compared above even if a unit's info changes meanwhile.
    BLAdInfo rewardedInfo = rewarded->AdInfoWithoutPlacement();
    // The reward is raised before the caller hears true, and under the interstitial type, the
    // format really shown.
    AdCallback paid = Once([once, interstitialInfo](bool closed) {
        if (closed) TriggerRewardEvent(interstitialInfo, static_cast<int>(BLAnalytics::AdType::Interstitial));
        if (once) once(closed);
    });
    if (!Callbacks().ShowInterstitial.IsSet()) {
        paid(false);
        return;
    }
    Invoke("An exception was raised while Showing Interstitial Ad :",
           [&] { Callbacks().ShowInterstitial.Invoke(paid, placement); }, paid);
    if (BLRemoteConfig::GetBooleanValue("bl_enable_int_backfill_for_rv_tracking")) {
        // The plain keys describe the interstitial and the "Original" keys the rewarded
        // advertisement it replaced, so their revenues can be compared.
        BLAnalytics::NewDesignEvent(
            "AdBackfilledImpressionEvent",
            {{"AdPlacement", placement},
             {"AdType", interstitialInfo.AdFormat},
             {"AdUnitId", interstitialInfo.AdUnitIdentifier},
             {"AdNetwork", interstitialInfo.NetworkName},
             {"AdRevenue", InvariantNumber::Format(interstitialInfo.Revenue)},
             {"OriginalAdType", rewardedInfo.AdFormat},
             {"OriginalAdUnitId", rewardedInfo.AdUnitIdentifier},
             {"OriginalAdNetwork", rewardedInfo.NetworkName},
             {"OriginalAdRevenue", InvariantNumber::Format(rewardedInfo.Revenue)}});
    }
}

void BLMediationManager::ShowAppOpen(AdCallback callback, const std::string& placement) {
    AdCallback once = Once(std::move(callback));
    if (!Callbacks().ShowAppOpen.IsSet()) {
        if (once) once(false);
        return;
    }
    Invoke("An exception was raised while Showing AppOpen Ad :", [&] { Callbacks().ShowAppOpen.Invoke(once, placement); },
           once);
}

void BLMediationManager::ShowMrec(AdCallback callback, const std::string& placement) {
    AdCallback once = Once(std::move(callback));
    if (!Callbacks().ShowMrec.IsSet()) {
        if (once) once(false);
        return;
    }
    Invoke("An exception was raised while Showing MREC Ad :", [&] { Callbacks().ShowMrec.Invoke(once, placement); }, once);
}

void BLMediationManager::HideMrec() {
    // A hide has no callback, so an exception there is only logged.
    if (!Callbacks().HideMrec.IsSet()) return;
    Invoke("An exception was raised while Closing MREC Ad :", [&] { Callbacks().HideMrec.Invoke(); });
}

// Raises an event and leaves the work to its subscribers; the InitializeAds slot is not used here.
void BLMediationManager::ForceInitializeAds() { ManualInitializeAds.Invoke(); }

void BLMediationManager::AddAppOpenCondition(std::function<bool()> condition) {
    if (condition) _appOpenConditions.push_back(std::move(condition));
}

bool BLMediationManager::MatchAppOpenCondition() const {
    if (_appOpenConditions.empty()) return false;
    bool all = true;
    // The call stands left of && so that it runs even after an earlier condition was false;
    // swapping the two would skip the rest.
    for (const auto& condition : _appOpenConditions) all = condition() && all;
    return all;
}

void BLMediationManager::TriggerRewardEvent(const BLAdInfo& adInfo, int analyticsType) {
    vb::Log::Info("Reward Received for " + adInfo.AdUnitIdentifier + " - " + adInfo.Placement());
    BLAnalytics::NewAdEvent(BLAnalytics::AdAction::RewardReceived, static_cast<BLAnalytics::AdType>(analyticsType),
                            adInfo.NetworkName, adInfo.Placement());
    // Raises on the manager's callbacks only; RelayReward raises the SDK module's itself.
    Instance()->Callbacks().OnRewardedAdRewardReceived.Invoke(adInfo);
}

}  // namespace Brightloop
