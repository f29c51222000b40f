/*
 * Ties a mediation module to the manager's life. Setup fills the command slots and subscribes to
 * consent, manager start and manual requests; teardown undoes those links. Loading passes two
 * gates: consent, or a manual request, calls InitializeAds, which then waits until the module is
 * initialised before it invokes the slot that leads to LoadAds.
 */
#include "kit/monetisation/BLMediationAbstract.h"

#include <exception>

#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

BLModule* BLMediationAbstract::Parent() const { return BLMediationManager::Instance(); }

void BLMediationAbstract::InitializeAds() {
    try {
        if (IsInitialized()) {
            MediationCallbacks().InitializeAds.Invoke();
            return;
        }
        // A non-zero id means a listener is already waiting, so repeated requests before
        // initialisation end in one load, not several.
        if (_pendingInitializeAds) return;
        // One waiting listener, whatever the report: a failure waits again, a success loads.
        _pendingInitializeAds = MediationCallbacks().OnInitialized.Subscribe(Host(), [this](bool) {
            // The listener is removed and the id zeroed before the retry; with the id still set,
            // InitializeAds would return at its guard and a failed report would end the waiting
            // for good.
            MediationCallbacks().OnInitialized.Unsubscribe(_pendingInitializeAds);
            _pendingInitializeAds = 0;
            InitializeAds();
        });
    } catch (const std::exception& e) {
        LogError(std::string("An exception was raised during InitializeAds :") + e.what());
    }
}

void BLMediationAbstract::InitializeCallbacks() {
    BLMediationManager* manager = BLMediationManager::Instance();
    MediationCallbacks().InitializeAds.Set([this] { LoadAds(); });
    // Consent may have completed before this module was set up, in which case the completion event
    // cannot be relied on and loading is requested at once.
    if (BLUserConsent::IsCompleted())
        InitializeAds();
    else
        _consentSubscription = BLUserConsent::OnComplete().Subscribe(Host(), [this] { InitializeAds(); });
    _managerInitSubscription = manager->Callbacks().Initialization.Subscribe(Host(), [this] { Initialize(); });
    BLMediationCallbacks& slots = manager->Callbacks();
    slots.InitializeAds.Set([this] { LoadAds(); });
    slots.ShowBanner.Add([this](const std::string& p) { ShowBannerAd(p); });
    slots.HideBanner.Add([this] { HideBannerAd(); });
    slots.ShowInterstitial.Add([this](BLMediationCallbacks::AdCallback c, const std::string& p) { ShowInterstitialAd(c, p); });
    slots.ShowRewarded.Add([this](BLMediationCallbacks::AdCallback c, const std::string& p) { ShowRewardedAd(c, p); });
    slots.ShowAppOpen.Add([this](BLMediationCallbacks::AdCallback c, const std::string& p) { ShowAppOpen(c, p); });
    slots.ShowMrec.Add([this](BLMediationCallbacks::AdCallback c, const std::string& p) { ShowMrecAd(c, p); });
    slots.HideMrec.Add([this] { HideMrecAd(); });
    _manualSubscription = manager->ManualInitializeAds.Subscribe(Host(), [this] { InitializeAds(); });
}

void BLMediationAbstract::ClearInitialization() {
    BLUserConsent::OnComplete().Unsubscribe(_consentSubscription);
    // Instance() creates a manager when none exists, so teardown checks first and does not bring
    // one to life only to unsubscribe from it.
    if (BLMediationManager::HasInstance()) {
        BLMediationManager* manager = BLMediationManager::Instance();
        manager->Callbacks().Initialization.Unsubscribe(_managerInitSubscription);
        manager->ManualInitializeAds.Unsubscribe(_manualSubscription);
        BLMediationCallbacks& slots = manager->Callbacks();
        slots.InitializeAds.Clear();
        slots.ShowBanner.Clear();
        slots.HideBanner.Clear();
        slots.ShowInterstitial.Clear();
        slots.ShowRewarded.Clear();
        slots.ShowAppOpen.Clear();
        slots.ShowMrec.Clear();
        slots.HideMrec.Clear();
    }
    MediationCallbacks().InitializeAds.Clear();
    _consentSubscription = _managerInitSubscription = _manualSubscription = 0;
}

}  // namespace Brightloop
