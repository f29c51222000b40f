/*
 * Takes the mediation SDK from start to showing ads. InitializeModule builds one container per
 * format, passes the SDK its parameters, consent flags and key, and starts it last; the SDK's
 * initialised event then completes the module. Show requests find their container by format, or
 * wait for a successful initialisation when they come early. The containers read the remote ad
 * units while they are built, so a changed remote text takes effect only when InitializeModule
 * builds them again.
 */
#include "kit/monetisation/BLMax.h"

#include "engine/core/GameObject.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/MediationSdk.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/monetisation/BLMaxLoadEventSender.h"
#include "kit/monetisation/BLMediationSettings.h"
#include "kit/monetisation/BLUserConsent.h"

namespace Brightloop {

VB_COMPONENT(BLMax);

using vb::hosted::AdFormat;
using vb::hosted::MediationSdk;

namespace {
// Interstitial has no case of its own and comes out of the default branch. The containers built in
// InitializeModule use five types, so for them the default means interstitial and nothing else.
AdFormat FormatOf(BLAdType type) {
    switch (type) {
        case BLAdType::Rewarded: return AdFormat::Rewarded;
        case BLAdType::Banner: return AdFormat::Banner;
        case BLAdType::MREC: return AdFormat::MREC;
        case BLAdType::AppOpen: return AdFormat::AppOpen;
        default: return AdFormat::Interstitial;
    }
}
}  // namespace

// Looks for an existing module before calling Instance(), so a game without mediation gets its
// answer from the first line alone.
InitializationStatus BLMax::Status() {
    if (!HasInstance() && vb::GameObject::FindObjectsOfType<BLMax>().empty()) return InitializationStatus::COMPLETED;
    BLMax* max = Instance();
    // A module (or its manager) whose settings asset is missing or damaged never joins the tree and
    // never starts: its error is logged, and there is nothing to wait for.
    if (!max->SettingsBase() || !BLMediationSettings::settings()) return InitializationStatus::COMPLETED;
    return max->GetInitializationStatus();
}

void BLMax::InitializeCallbacks() {
    BLMediationAbstract::InitializeCallbacks();
    // The id is kept because ClearInitialization needs it to remove exactly this handler.
    _updateConsentCallback = BLUserConsent::OnComplete().Subscribe(this, [this] { UpdateConsent(); });
    BLMaxLoadEventSender::Instance()->Initialize();
}

// Undoes the subscriptions of InitializeCallbacks and InitializeModule, then sets both ids back to
// 0, the value they hold before anything is subscribed.
void BLMax::ClearInitialization() {
    BLMediationAbstract::ClearInitialization();
    BLUserConsent::OnComplete().Unsubscribe(_updateConsentCallback);
    MediationSdk::Instance().OnSdkInitialized.Unsubscribe(_sdkSubscription);
    _updateConsentCallback = _sdkSubscription = 0;
}

void BLMax::OnAwake() {
    // Both switches default to "1", so automatic retries and back-to-back ads stay on unless the
    // remote configuration turns them off.
    BLRemoteConfig::AddDefaultValue(RC_AUTO_RETRY, BLRemoteValue(std::string("1")));
    BLRemoteConfig::AddDefaultValue(RC_BACK_TO_BACK, BLRemoteValue(std::string("1")));
    // Registers max_ad_unit_0 to max_ad_unit_99 with empty texts; the container's constructor
    // skips a key whose text is empty.
    for (int i = 0; i < BLMaxAdContainer::kRemoteKeys; ++i)
        BLRemoteConfig::AddDefaultValue(BLMaxAdContainer::kRemoteKeyPrefix + std::to_string(i), BLRemoteValue(std::string()));
}

void BLMax::InitializeModule() {
    // Clearing destroys the containers of an earlier run together with their units, so pointers
    // obtained from GetMaxAdContainer or GetDefaultAdUnit must not be kept across this call.
    adContainers.clear();
    for (BLAdType type : {BLAdType::Banner, BLAdType::Interstitial, BLAdType::Rewarded, BLAdType::MREC, BLAdType::AppOpen})
        adContainers.push_back(std::make_unique<BLMaxAdContainer>(type));
    MediationSdk& sdk = MediationSdk::Instance();
    if (!BLRemoteConfig::GetBooleanValue(RC_BACK_TO_BACK)) {
        Log("Back to back ads disabled for Applovin Max ads");
        // The SDK takes one comma-separated list for all formats, such as "a,b,c", so the
        // containers must exist before this loop can collect their ids.
        std::string ids;
        for (auto& container : adContainers)
            for (IBLMediationAd* unit : container->AdUnitsOrdered()) ids += (ids.empty() ? "" : ",") + unit->AdUnitId();
        sdk.SetExtraParameter("disable_b2b_ad_unit_ids", ids);
    }
    // Dropping the previous handler first keeps a repeated run from answering one SDK event twice.
    sdk.OnSdkInitialized.Unsubscribe(_sdkSubscription);
    _sdkSubscription = sdk.OnSdkInitialized.Subscribe(this, [this] { OnSdkInitialized(); });
    // The consent flags are set before InitializeSdk so that the SDK starts with them; later
    // changes arrive through the subscription made in InitializeCallbacks.
    UpdateConsent();
    BLApplovinMaxSettings* settings = Settings();
    sdk.SetSdkKey(settings ? settings->SdkKey() : std::string());
    sdk.InitializeSdk();
}

void BLMax::OnSdkInitialized() {
    MediationSdk& sdk = MediationSdk::Instance();
    if (!BLRemoteConfig::GetBooleanValue(RC_AUTO_RETRY)) {
        Log("Auto retries disabled for Applovin Max ads");
        // The switch is set unit by unit, and each call needs the format as well as the id.
        for (auto& container : adContainers)
            for (IBLMediationAd* unit : container->AdUnitsOrdered())
                sdk.SetAdUnitExtraParameter(FormatOf(container->AdType()), unit->AdUnitId(), "disable_auto_retries", "true");
    }
    InitializationComplete(sdk.IsInitialized());
}

// One answer drives both flags in opposite directions: full consent gives consent true and
// do-not-sell false, anything less gives false and true. The device identifier is passed on only
// with full consent.
void BLMax::UpdateConsent() {
    bool full = BLUserConsent::HasFullConsent();
    Log(std::string("Consent updated : ") + (full ? "True" : "False"));
    MediationSdk& sdk = MediationSdk::Instance();
    sdk.SetHasUserConsent(full);
    sdk.SetDoNotSell(!full);
    if (full) sdk.SetUserId(vb::SystemInfo::deviceUniqueIdentifier());
}

void BLMax::LoadAds() {
    Log("Initialize Ads");
    for (auto& container : adContainers) container->LoadFirst();
}

BLMaxAdContainer* BLMax::GetMaxAdContainer(BLAdType type) const {
    for (auto& container : adContainers)
        if (container->AdType() == type) return container.get();
    return nullptr;
}

// Returns the first live unit in waterfall order whether or not it has an ad ready, and null when
// the format has no container or no live unit.
IBLMediationAd* BLMax::GetDefaultAdUnit(BLAdType type) const {
    BLMaxAdContainer* container = GetMaxAdContainer(type);
    if (!container) return nullptr;
    auto units = container->AdUnitsOrdered();
    return units.empty() ? nullptr : units.front();
}

void BLMax::ShowDefault(BLAdType type, const std::string& placement, BLMediationCallbacks::AdCallback callback) {
    if (IsInitialized()) {
        if (BLMaxAdContainer* container = GetMaxAdContainer(type))
            container->Show(placement, std::move(callback));
        else if (callback)
            callback(false);
        return;
    }
    // Deferred, not refused: served on the first successful initialisation.
    auto id = std::make_shared<int>(0);
    *id = Callbacks().OnInitialized.Subscribe(this, [this, id, type, placement, callback](bool success) {
        // A failed initialisation leaves the request subscribed, so a later success can still
        // serve it.
        if (!success) return;
        // Success can be reported more than once, so without this removal the same request would
        // show an ad again. Each early request has its own subscription.
        Callbacks().OnInitialized.Unsubscribe(*id);
        if (BLMaxAdContainer* container = GetMaxAdContainer(type))
            container->Show(placement, callback);
        else if (callback)
            callback(false);
    });
}

void BLMax::ShowBannerAd(const std::string& placement) { ShowDefault(BLAdType::Banner, placement, nullptr); }
void BLMax::ShowInterstitialAd(BLMediationCallbacks::AdCallback callback, const std::string& placement) {
    ShowDefault(BLAdType::Interstitial, placement, std::move(callback));
}
void BLMax::ShowRewardedAd(BLMediationCallbacks::AdCallback callback, const std::string& placement) {
    ShowDefault(BLAdType::Rewarded, placement, std::move(callback));
}
void BLMax::ShowAppOpen(BLMediationCallbacks::AdCallback callback, const std::string& placement) {
    ShowDefault(BLAdType::AppOpen, placement, std::move(callback));
}
void BLMax::ShowMrecAd(BLMediationCallbacks::AdCallback callback, const std::string& placement) {
    ShowDefault(BLAdType::MREC, placement, std::move(callback));
}

// Hides every live banner unit, since the one on screen need not be the first in the waterfall.
void BLMax::HideBannerAd() {
    if (BLMaxAdContainer* container = GetMaxAdContainer(BLAdType::Banner))
        for (IBLMediationAd* unit : container->AdUnitsOrdered()) unit->Hide();
}

void BLMax::HideMrecAd() {
    if (BLMaxAdContainer* container = GetMaxAdContainer(BLAdType::MREC))
        for (IBLMediationAd* unit : container->AdUnitsOrdered()) unit->Hide();
}

}  // namespace Brightloop
