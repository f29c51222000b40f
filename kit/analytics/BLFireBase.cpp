/*
 * Turns advertisement impressions into hosted analytics events. InitializeCallbacks subscribes to
 * the mediation's impression events and to the dependency checker; Init then takes a result that
 * is already there, or starts the check and waits. Either way DependencyCheckCompleted applies the
 * user's consent and ends the initialization. Impressions that come earlier go into PoolEvents as
 * calls to repeat, and ClearInitialization undoes the subscriptions.
 */
#include "kit/analytics/BLFireBase.h"

#include <stdexcept>

#include "engine/core/TypeRegistry.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLFireBase);

// Works on a copy, one character for one, so the length stays: "Level 1:Boss-A" becomes
// "Level_1_Boss_A".
std::string BLFireBase::ValidEventName(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (c == ':' || c == '-' || c == ' ') c = '_';
    return s;
}

// Also used by BLFirebaseCustomAdImpression, so a change here alters both events.
vb::hosted::HostedParameters BLFireBase::ImpressionParameters(const std::string& format, const std::string& adUnitId,
                                                              const BLAdInfo& adInfo) {
    return {{"ad_platform", std::string("AppLovin")}, {"ad_source", adInfo.NetworkName}, {"ad_unit_name", adUnitId},
            {"ad_format", format}, {"currency", std::string("USD")}, {"value", adInfo.Revenue}};
}

void BLFireBase::InitializeCallbacks() {
    BLAnalyticsAbstract::InitializeCallbacks();
    UnsubscribeEvents();
    SetMaxInitTime(8.0f);
    BLMediationCallbacks& m = BLMediation::Callbacks();
    // The format is captured as a bare pointer, which holds because the calls below pass string
    // literals.
    auto handler = [this](const char* format) {
        return [this, format](const std::string& adUnitId, const BLAdInfo& info) {
            SendAdImpressionEvent(format, adUnitId, info);
        };
    };
    _interImpressionCallback = m.OnInterstitialAdImpression.Subscribe(this, handler("INTER"));
    _bannerImpressionCallback = m.OnBannerAdImpression.Subscribe(this, handler("BANNER"));
    _rewardedImpressionCallback = m.OnRewardedAdImpression.Subscribe(this, handler("REWARDED"));
    _crosspromoImpressionCallback = m.OnCrosspromoAdImpression.Subscribe(this, handler("XPROMO"));
    _mrecImpressionCallback = m.OnMrecAdImpression.Subscribe(this, handler("MREC"));
    _checker = BLFirebaseDependencyChecker::Instance();
    if (BLFirebaseDependencyChecker* checker = _checker.get())
        _dependencySubscription = checker->OnDependencyResolved().Subscribe(this, [this](vb::hosted::DependencyStatus s) {
            // A check someone else started may end before this back end starts: Init takes it then.
            if (_waitingForDependencies) DependencyCheckCompleted(s);
        });
}

void BLFireBase::Init() {
    BLFirebaseDependencyChecker* checker = BLFirebaseDependencyChecker::Instance();
    if (!checker) throw std::runtime_error("the dependency checker is gone");
    if (checker->StatusChecked()) {
        // The result has already been raised and will not come again, so the listener is dropped
        // and the stored status is used.
        checker->OnDependencyResolved().Unsubscribe(_dependencySubscription);
        _dependencySubscription = 0;
        DependencyCheckCompleted(checker->Status());
        return;
    }
    // Set before the check starts: the listener ignores a result while this is false, so an answer
    // given inside the call would be lost.
    _waitingForDependencies = true;
    checker->StartChecking();
}

void BLFireBase::DependencyCheckCompleted(vb::hosted::DependencyStatus status) {
    _waitingForDependencies = false;
    const bool available = status == vb::hosted::DependencyStatus::Available;
    // Consent is passed on only when the services are available; otherwise the initialization just
    // ends as failed.
    if (available)
        vb::hosted::HostedAnalytics::Instance().SetAnalyticsCollectionEnabled(BLUserConsent::GdprStatus().AnalyticsAccepted);
    InitializationComplete(available);
}

void BLFireBase::SendAdImpressionEvent(const std::string& format, const std::string& adUnitId, const BLAdInfo& adInfo) {
    if (!IsInitialized()) {
        // Copies the arguments, since the caller's references may be gone when the pooled call
        // runs and enters this method again.
        PoolEvents.emplace_back([=, this] { SendAdImpressionEvent(format, adUnitId, adInfo); });
        return;
    }
    vb::hosted::HostedAnalytics::Instance().LogEvent("ad_impression", ImpressionParameters(format, adUnitId, adInfo));
    Log("Ad Impression event sent : " + format + " " + adUnitId + " " + adInfo.NetworkName + " " +
        BLRemoteConfig::NumberText(adInfo.Revenue) + " USD");
}

void BLFireBase::ClearInitialization() {
    BLAnalyticsAbstract::ClearInitialization();
    // Skipped when the manager no longer exists; the handles are zeroed either way.
    if (BLMediationManager::HasInstance()) {
        BLMediationCallbacks& m = BLMediation::Callbacks();
        m.OnInterstitialAdImpression.Unsubscribe(_interImpressionCallback);
        m.OnBannerAdImpression.Unsubscribe(_bannerImpressionCallback);
        m.OnRewardedAdImpression.Unsubscribe(_rewardedImpressionCallback);
        m.OnCrosspromoAdImpression.Unsubscribe(_crosspromoImpressionCallback);
        m.OnMrecAdImpression.Unsubscribe(_mrecImpressionCallback);
    }
    _interImpressionCallback = _bannerImpressionCallback = _rewardedImpressionCallback = _crosspromoImpressionCallback =
        _mrecImpressionCallback = 0;
    if (BLFirebaseDependencyChecker* checker = _checker.get())
        checker->OnDependencyResolved().Unsubscribe(_dependencySubscription);
    _dependencySubscription = 0;
    _waitingForDependencies = false;
}

}  // namespace Brightloop
