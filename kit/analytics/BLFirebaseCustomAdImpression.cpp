/*
 * Logs a second event for advertisement impressions, beside the one from BLFireBase. Awake
 * subscribes to five impression events and to the dependency result; Impression then either logs
 * at once or puts itself into the pool of BLFireBase while that module is not initialized. It
 * keeps no initialization state of its own and depends on BLFireBase for timing, parameters and
 * log output. OnDestroy gives the impression subscriptions back.
 */
#include "kit/analytics/BLFirebaseCustomAdImpression.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/HostedAnalytics.h"
#include "kit/analytics/BLFireBase.h"
#include "kit/analytics/BLFirebaseDependencyChecker.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLFirebaseCustomAdImpression);

void BLFirebaseCustomAdImpression::Awake() {
    // Only an object without a parent is marked to outlive scene loads; a child goes with its
    // parent.
    if (!transform()->parent()) vb::DontDestroyOnLoad(gameObject());
    BLMediationCallbacks& m = BLMediation::Callbacks();
    auto handler = [this](const char* format) {
        return [this, format](const std::string& adUnitId, const BLAdInfo& info) { Impression(format, adUnitId, info); };
    };
    // Each slot belongs to one event, and OnDestroy pairs them by the same index, so both lists
    // must change together.
    _subscriptions[0] = m.OnInterstitialAdImpression.Subscribe(this, handler("INTER"));
    _subscriptions[1] = m.OnBannerAdImpression.Subscribe(this, handler("BANNER"));
    _subscriptions[2] = m.OnRewardedAdImpression.Subscribe(this, handler("REWARDED"));
    _subscriptions[3] = m.OnCrosspromoAdImpression.Subscribe(this, handler("XPROMO"));
    _subscriptions[4] = m.OnMrecAdImpression.Subscribe(this, handler("MREC"));
    // Listens only: the hosted back end starts the check.
    if (BLFirebaseDependencyChecker* checker = BLFirebaseDependencyChecker::Instance())
        _dependencySubscription = checker->OnDependencyResolved().Subscribe(this, [](vb::hosted::DependencyStatus s) {
            // The consent is read when the result arrives, not when this listener is added.
            if (s == vb::hosted::DependencyStatus::Available)
                vb::hosted::HostedAnalytics::Instance().SetAnalyticsCollectionEnabled(
                    BLUserConsent::GdprStatus().AnalyticsAccepted);
        });
}

void BLFirebaseCustomAdImpression::OnDestroy() {
    if (BLMediationManager::HasInstance()) {
        BLMediationCallbacks& m = BLMediation::Callbacks();
        m.OnInterstitialAdImpression.Unsubscribe(_subscriptions[0]);
        m.OnBannerAdImpression.Unsubscribe(_subscriptions[1]);
        m.OnRewardedAdImpression.Unsubscribe(_subscriptions[2]);
        m.OnCrosspromoAdImpression.Unsubscribe(_subscriptions[3]);
        m.OnMrecAdImpression.Unsubscribe(_subscriptions[4]);
    }
}

void BLFirebaseCustomAdImpression::Impression(const std::string& format, const std::string& adUnitId,
                                              const BLAdInfo& adInfo) {
    BLFireBase* module = BLFireBase::Instance();
    if (!module->IsInitialized()) {
        // The pool belongs to another module and may outlive this component, so the call holds a
        // Ref and does nothing if the component is gone; the arguments are copied for the same
        // reason.
        vb::Ref<BLFirebaseCustomAdImpression> self(this);
        module->PoolEvents.emplace_back([self, format, adUnitId, adInfo] {
            if (self) self->Impression(format, adUnitId, adInfo);
        });
        return;
    }
    vb::hosted::HostedAnalytics::Instance().LogEvent("custom_ad_impression",
                                                     BLFireBase::ImpressionParameters(format, adUnitId, adInfo));
    module->Log("Custom Ad Impression event sent : " + format + " " + adUnitId + " " + adInfo.NetworkName);
}

}  // namespace Brightloop
