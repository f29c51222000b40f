/*
 * Gives each network module a common life cycle and a common way of reporting. The manager's
 * Initialization event starts the module, and the report methods log, update the shared readiness
 * map or send analytics where needed, then raise the matching event. Events go to the module's own
 * callbacks first and then to the manager's, so a listener can follow one network or all of them.
 * Readiness lives in the manager, keyed by placement id, and is written before listeners run.
 */
#pragma once
#include <cstdint>
#include <string>

#include "kit/core/BLAdType.h"
#include "kit/core/BLModuleAbstract.h"
#include "kit/core/BrightloopSDK.h"
#include "kit/ingameads/BLIGAdsCallbacks.h"
#include "kit/ingameads/BLIGAdsManager.h"
#include "kit/monetisation/BLAnalytics.h"

namespace Brightloop {

// Base of every in-game advertisement network module: started with the in-game manager, switched
// off for the run when its remote switch is off or the player has no in-game advertisements, and
// relaying each network event to analytics and to the manager's events.
template <class TModule, class TSettings>
class BLIGAdAbstract : public BLModuleAbstract<TModule, BLIGAdsCallbacks, TSettings> {
public:
    static constexpr const char* EVENT_ID_AD_IMPRESSION = "InGameAdImpression";
    static constexpr const char* EVENT_ID_AD_CLICKED = "InGameAdClicked";
    static constexpr const char* EVENT_PARAM_MODULE = "module";

    BLModule* Parent() const override { return BLIGAdsManager::Instance(); }

    // Both conditions must hold: the base module's own check, and a player whose in-game
    // advertisements have not been removed.
    bool MustBeInitialized() override {
        return BLModuleBase::MustBeInitialized() && !BrightloopSDK::IsNoAd(BLAdType::INGAMEADS);
    }

    void AdDisplayed() {
        // The base class depends on the template parameters, so inherited members are reached
        // through this-> or the compiler would not look for them there.
        this->Log("Ad displayed");
        Raise([](BLIGAdsCallbacks& c) { c.OnAdDisplayed.Invoke(); });
    }
    void AdLoaded(int64_t placementId) {
        this->Log("Ad loaded");
        ChangeLoadedState(placementId, true);
        Raise([placementId](BLIGAdsCallbacks& c) { c.OnAdLoaded.Invoke(placementId); });
    }
    void AdRequestFailed(int64_t placementId) {
        this->Log("Ad request failed");
        // The map is updated before the event because a listener such as the placement chooser may
        // react at once and must not find the old state.
        ChangeLoadedState(placementId, false);
        Raise([placementId](BLIGAdsCallbacks& c) { c.OnAdRequestFailed.Invoke(placementId); });
    }
    void AdImpressionValidated() {
        this->Log("Ad impression validated");
        // The module parameter tells networks apart under one shared event id; the immersive
        // module, for example, sends "GoogleImmersiveAds".
        BLAnalytics::NewDesignEvent(EVENT_ID_AD_IMPRESSION, {{EVENT_PARAM_MODULE, this->EventName()}});
        Raise([](BLIGAdsCallbacks& c) { c.OnAdImpressionValidated.Invoke(); });
    }
    void AdCompleted() {
        this->Log("Ad completed");
        Raise([](BLIGAdsCallbacks& c) { c.OnAdCompleted.Invoke(); });
    }
    void AdClicked() {
        this->Log("Ad clicked");
        BLAnalytics::NewDesignEvent(EVENT_ID_AD_CLICKED, {{EVENT_PARAM_MODULE, this->EventName()}});
        Raise([](BLIGAdsCallbacks& c) { c.OnAdClicked.Invoke(); });
    }
    static void ChangeLoadedState(int64_t placementId, bool loaded) {
        // Creates the entry on a placement's first report and overwrites it on later ones, so the
        // map holds the latest result for each id.
        BLIGAdsManager::Instance()->AdsReady[placementId] = loaded;
    }

protected:
    void InitializeCallbacks() override {
        // The returned token is kept because ClearInitialization needs it to remove this
        // subscription.
        _initialization = BLIGAdsManager::Instance()->Callbacks().Initialization.Subscribe(this, [this] { this->Initialize(); });
    }
    void ClearInitialization() override {
        // The instance test keeps the clean-up from asking for a manager that is already gone, as
        // can happen during shutdown.
        if (BLIGAdsManager::HasInstance()) BLIGAdsManager::Instance()->Callbacks().Initialization.Unsubscribe(_initialization);
        _initialization = 0;
    }

private:
    // Takes a callable rather than an event so that the same action can be applied to two separate
    // callback sets.
    template <class F> void Raise(F raise) {
        raise(this->Callbacks());
        if (BLIGAdsManager::HasInstance()) raise(BLIGAdsManager::Instance()->Callbacks());
    }

    int _initialization = 0;
};

}  // namespace Brightloop
