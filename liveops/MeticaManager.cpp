/*
 * Starts the ad service when remote configuration reports and wires interstitial events by the
 * service's answer. If enabled, the service's own interstitials are loaded, shown and retried
 * here; if not, mediation's load and revenue events are forwarded to it. Separately, the first
 * scene load the manager sees fetches ad settings, which are checked as a whole before listeners
 * get them. The enabled flag, the counters and the settings event are static and are cleared on an
 * engine reset. Service answers can arrive after the manager is destroyed, so their callbacks
 * carry a life token.
 */
#include "liveops/MeticaManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineModule.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/TypeRegistry.h"
#include "hosted/AdOfferSdk.h"
#include "hosted/MediationSdk.h"
#include "kit/core/BLAdType.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/BLRemoteConfigManager.h"
#include "kit/monetisation/BLMediation.h"
#include "liveops/AnalyticsValue.h"

namespace Pellow {

VB_COMPONENT(MeticaManager);
VB_COMPONENT(MeticaSettings);

using vb::hosted::AdFormat;
using vb::hosted::AdOfferAd;
using vb::hosted::AdOfferSdk;
using vb::hosted::MediationAdInfo;
using vb::hosted::MediationErrorInfo;
using vb::hosted::MediationSdk;

namespace {

// Ties the static state to the engine's lifetime: a reset runs Forget, so the next run does not
// inherit an enabled flag, counts or settings listeners from the previous one.
class MeticaLifetime : public vb::EngineModule {
public:
    void OnEngineReset() override { MeticaManager::Forget(); }
};

AdOfferSdk& Sdk() { return AdOfferSdk::Instance(); }

AdOfferAd ToServiceAd(const MediationAdInfo& ad) {
    AdOfferAd out;
    out.adUnitId = ad.adUnitId;
    out.adFormat = ad.adFormat;
    out.networkName = ad.networkName;
    out.placement = ad.placement;
    // Mediation may leave the revenue unset; the service then gets 0.0, the same as for a reported
    // zero.
    out.revenue = ad.revenue.value_or(0.0);
    return out;
}

std::string Compact(const nlohmann::ordered_json& j) { return j.dump(); }

// A JSON number that holds a 32-bit integer exactly.
bool AsInt32(const nlohmann::json& j, int& out) {
    // The parser stores 5 as an integer but 5.0 as a floating-point number, so 5.0 is refused
    // although its value is whole. Strings and booleans are refused the same way.
    if (j.is_number_integer()) {
        int64_t v = j.get<int64_t>();
        // Large unsigned values wrap when read as int64_t, so they are compared in their own type.
        // For example, 18446744073709551615 becomes -1 in v and would pass the range test below.
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

}  // namespace

void AdSettings::Serialize(vb::FieldIO& io) {
    io("IS_cooldown", IS_cooldown);
    io("show_IS_at_level_X", show_IS_at_level_X);
    io("show_IS_every_Y", show_IS_every_Y);
    io("reset_cooldown_rwrd", reset_cooldown_rwrd);
}

// Applies the text completely or not at all. The result is the reason for a refusal, or nullopt on
// success. Members absent from the JSON keep their present values, and unknown names are ignored,
// so an empty object is accepted and changes nothing.
std::optional<std::string> AdSettings::ApplyJson(const std::string& text) {
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return "not JSON";
    if (!j.is_object()) return "not a JSON object";
    // Values are collected in a copy because a later member can still be refused. With IS_cooldown
    // 30 and show_IS_every_Y "2", the 30 reaches next, the string is then refused, and this object
    // keeps its old cooldown.
    AdSettings next = *this;
    struct IntMember {
        const char* name;
        int* target;
    };
    for (IntMember m : {IntMember{"IS_cooldown", &next.IS_cooldown},
                        IntMember{"show_IS_at_level_X", &next.show_IS_at_level_X},
                        IntMember{"show_IS_every_Y", &next.show_IS_every_Y}}) {
        auto it = j.find(m.name);
        if (it == j.end()) continue;
        if (!AsInt32(*it, *m.target)) return std::string("'") + m.name + "' is not a 32-bit integer";
    }
    if (auto it = j.find("reset_cooldown_rwrd"); it != j.end()) {
        if (!it->is_boolean()) return "'reset_cooldown_rwrd' is not true or false";
        next.reset_cooldown_rwrd = it->get<bool>();
    }
    *this = next;
    return std::nullopt;
}

MeticaManager::MeticaManager() {
    // Test user ids: "test-sdk-" and ten digits.
    for (const char* digits : {"0000000001", "0000000002", "0000000003", "0000000004"})
        _testSdkIds.push_back(std::string("test-sdk-") + digits);
}

void MeticaManager::Serialize(vb::FieldIO& io) {
    io("adSettings", _adSettings);
    io("useTestSdkIds", useTestSdkIds);
    io("testSdkIdIndex", testSdkIdIndex);
}

void MeticaManager::Forget() {
    _instance = nullptr;
    _isMeticaAdsEnabled = false;
    _loads = _shows = 0;
    OnAdSettingsUpdated.Clear();
}

void MeticaManager::Awake() {
    // A second manager becomes inert: it registers nothing here, Start skips it, and OnDestroy
    // leaves the first manager's registrations and the instance pointer alone.
    if (_instance) {
        _inert = true;
        return;
    }
    vb::Engine::Module<MeticaLifetime>();
    _instance = this;
    if (!gameObject()->parentObject()) vb::DontDestroyOnLoad(gameObject());
    _sceneLoadedListener = vb::SceneManager::AddSceneLoadedListener([this](vb::Scene*) { OnSceneLoaded(); });
}

void MeticaManager::Start() {
    // After every Awake of the loading scene, so that the kit's remote configuration exists before it is
    // asked for its callbacks (asking first would make a stray one).
    if (_inert) return;
    _remoteConfigSubscription = Brightloop::BLRemoteConfig::Callbacks().OnInitialized.Subscribe(
        this, [this](bool success) { OnRemoteConfigInitialized(success); });
}

void MeticaManager::OnDestroy() {
    if (_inert) return;
    vb::SceneManager::RemoveListener(_sceneLoadedListener);
    // Asking for the callbacks when no remote configuration exists would create one during
    // teardown, so its existence is tested first.
    if (_remoteConfigSubscription && Brightloop::BLRemoteConfigManager::HasInstance())
        Brightloop::BLRemoteConfig::Callbacks().OnInitialized.Unsubscribe(_remoteConfigSubscription);
    if (_maxInitializedSubscription) MediationSdk::Instance().OnSdkInitialized.Unsubscribe(_maxInitializedSubscription);
    UnsubscribeAdCallbacks();
    if (_instance == this) _instance = nullptr;
}

// The success flag is ignored on purpose of the flow: the service is started after a failed
// configuration run as well as after a good one.
void MeticaManager::OnRemoteConfigInitialized(bool) {
    vb::Log::Info("KT: Remote config initialized");
    InitializeMeticaAds();
}

void MeticaManager::OnSceneLoaded() {
    // Limits the automatic fetch to one for this manager. Later scene loads return here, while
    // FetchSmartConfig can still be called to ask again.
    if (_once) return;
    _once = true;
    FetchSmartConfigAsync();
}

void MeticaManager::InitAds() { InitializeMeticaAds(); }
void MeticaManager::FetchSmartConfig() { FetchSmartConfigAsync(); }

std::string MeticaManager::UserId() const {
    // The switch must be on and the index inside the list. The constructor adds four ids, so 0 to
    // 3 pick one, while -1 or 4 falls back to the device's identifier instead of reading out of
    // range.
    if (useTestSdkIds && testSdkIdIndex >= 0 && testSdkIdIndex < static_cast<int>(_testSdkIds.size()))
        return _testSdkIds[testSdkIdIndex];
    return vb::SystemInfo::deviceUniqueIdentifier();
}

void MeticaManager::InitializeMeticaAds() {
    // The identifier goes to the service, never into the log.
    vb::Log::Info("KT: Unique User ID: ***");
    // The id is handed over before InitializeAds so that the service already has it when its start
    // begins.
    Sdk().SetCurrentUserId(UserId());
    // The captured token outlives this component. Its object pointer is tested before any member
    // is touched, because the answer may come after destruction.
    auto life = this->life();
    Sdk().InitializeAds([this, life](std::optional<bool> enabled) {
        if (!life->object) return;  // destroyed meanwhile
        // The answer has three cases. No value means that the start failed and nothing new is
        // subscribed; false means that mediation serves the ads and its events are reported; true
        // means that the service serves its own interstitials.
        if (!enabled) {
            // The start failed: everything stays with mediation.
            vb::Log::Warning("KT: Metica ads initialisation failed");
            return;
        }
        // Must be set before SubscribeAdCallbacks, which reads the flag to choose the set of
        // events to attach.
        _isMeticaAdsEnabled = *enabled;
        vb::Log::Info(std::string("KT: IsMeticaAdsEnabled: ") + (*enabled ? "True" : "False"));
        SubscribeAdCallbacks();
        // Initialisation can run more than once. The stored id prevents a second listener, which
        // would request two loads for one mediation start.
        if (!_maxInitializedSubscription)
            _maxInitializedSubscription =
                MediationSdk::Instance().OnSdkInitialized.Subscribe(this, [this] { OnMaxSdkInitialized(); });
    });
}

void MeticaManager::OnMaxSdkInitialized() {
    vb::Log::Info("KT: MAX SDK initialized after Metica ads");
    // The service's first interstitial load waits for mediation's start; later ones follow a
    // dismissal, a failed display or a retry.
    LoadInterstitial();
}

void MeticaManager::SubscribeAdCallbacks() {
    // Drops the earlier set first. A repeated initialisation would otherwise handle each event
    // twice, or leave both sets attached if the flag had changed.
    UnsubscribeAdCallbacks();
    if (_isMeticaAdsEnabled) {
        AdOfferSdk* sdk = &Sdk();
        int a = sdk->OnInterstitialLoaded.Subscribe(this, [this](const AdOfferAd& ad) { OnMeticaInterstitialLoadedEvent(ad); });
        int b = sdk->OnInterstitialLoadFailed.Subscribe(this, [this](const std::string& e) { OnMeticaInterstitialFailedEvent(e); });
        int c = sdk->OnInterstitialShown.Subscribe(this, [this](const AdOfferAd& ad) { OnMeticaInterstitialDisplayedEvent(ad); });
        int d = sdk->OnInterstitialShowFailed.Subscribe(
            this, [this](const AdOfferAd& ad, const std::string& e) { OnMeticaInterstitialFailedToDisplayEvent(ad, e); });
        int e = sdk->OnInterstitialClicked.Subscribe(this, [this](const AdOfferAd& ad) { OnMeticaInterstitialClickedEvent(ad); });
        int f = sdk->OnInterstitialHidden.Subscribe(this, [this](const AdOfferAd& ad) { OnMeticaInterstitialDismissedEvent(ad); });
        int g = sdk->OnInterstitialRevenuePaid.Subscribe(this, [](const AdOfferAd&) {});
        // The closure keeps the ids together with the source they came from, so undoing them does
        // not depend on the enabled flag, which may have changed by then.
        _unsubscribe.push_back([sdk, a, b, c, d, e, f, g] {
            // The ids are valid only on the object that issued them. The old pointer is compared
            // but not dereferenced once another service object has taken its place.
            if (sdk != &Sdk()) return;  // that service object is gone
            sdk->OnInterstitialLoaded.Unsubscribe(a);
            sdk->OnInterstitialLoadFailed.Unsubscribe(b);
            sdk->OnInterstitialShown.Unsubscribe(c);
            sdk->OnInterstitialShowFailed.Unsubscribe(d);
            sdk->OnInterstitialClicked.Unsubscribe(e);
            sdk->OnInterstitialHidden.Unsubscribe(f);
            sdk->OnInterstitialRevenuePaid.Unsubscribe(g);
        });
        return;
    }
    // With the service disabled, mediation serves the interstitials and these listeners let the
    // service follow them. Load requests come from the kit's mediation callbacks and the rest from
    // the SDK's interstitial events, so the undo step has two sources to detach from.
    int r = Brightloop::BLMediation::Callbacks().OnLoadRequested.Subscribe(
        this, [this](Brightloop::BLAdType t, const std::string& unit) { OnInterstitialLoadRequested(t, unit); });
    MediationSdk* max = &MediationSdk::Instance();
    auto& ev = max->Events(AdFormat::Interstitial);
    int a = ev.OnAdLoaded.Subscribe(this, [this](const std::string& u, const MediationAdInfo& ad) { OnInterstitialLoadedEvent(u, ad); });
    int b = ev.OnAdLoadFailed.Subscribe(this, [this](const std::string& u, const MediationErrorInfo& e) { OnInterstitialFailedEvent(u, e); });
    int c = ev.OnAdDisplayed.Subscribe(this, [](const std::string&, const MediationAdInfo&) {});
    int d = ev.OnAdDisplayFailed.Subscribe(this, [](const std::string&, const MediationErrorInfo&, const MediationAdInfo&) {});
    int e = ev.OnAdClicked.Subscribe(this, [this](const std::string& u, const MediationAdInfo& ad) { OnInterstitialClickedEvent(u, ad); });
    int f = ev.OnAdHidden.Subscribe(this, [this](const std::string& u, const MediationAdInfo& ad) { OnInterstitialDismissedEvent(u, ad); });
    int g = ev.OnAdRevenuePaid.Subscribe(this, [this](const std::string& u, const MediationAdInfo& ad) { OnInterstitialRevenuePaidEvent(u, ad); });
    _unsubscribe.push_back([max, r, a, b, c, d, e, f, g] {
        Brightloop::BLMediation::Callbacks().OnLoadRequested.Unsubscribe(r);
        // Guards only the SDK's ids; the kit's subscription above is removed whichever SDK object
        // is current.
        if (max != &MediationSdk::Instance()) return;
        auto& ev = max->Events(AdFormat::Interstitial);
        ev.OnAdLoaded.Unsubscribe(a);
        ev.OnAdLoadFailed.Unsubscribe(b);
        ev.OnAdDisplayed.Unsubscribe(c);
        ev.OnAdDisplayFailed.Unsubscribe(d);
        ev.OnAdClicked.Unsubscribe(e);
        ev.OnAdHidden.Unsubscribe(f);
        ev.OnAdRevenuePaid.Unsubscribe(g);
    });
}

void MeticaManager::UnsubscribeAdCallbacks() {
    for (auto& undo : _unsubscribe) undo();
    // Emptying the list makes a repeated call do nothing, which matters because both
    // SubscribeAdCallbacks and OnDestroy call this.
    _unsubscribe.clear();
}

// --- the routing's calls ---

bool MeticaManager::IsInterstitialReady() { return _isMeticaAdsEnabled && Sdk().IsInterstitialReady(); }
bool MeticaManager::IsRewardedReady() { return _isMeticaAdsEnabled && Sdk().IsRewardedReady(); }

void MeticaManager::ShowInterstitial() {
    // Counts requests, not displays: it rises even when no interstitial is ready and nothing is
    // shown.
    ++_shows;
    if (IsInterstitialReady()) Sdk().ShowInterstitial();
}

void MeticaManager::LoadInterstitial() {
    // Counts the request even while the service is disabled, when it goes no further.
    ++_loads;
    if (_isMeticaAdsEnabled) Sdk().LoadInterstitial();
}

void MeticaManager::ShowRewarded(std::function<void(bool)> callback) {
    ++_shows;
    if (_instance) _instance->_rewardedCallback = std::move(callback);
    if (IsRewardedReady()) Sdk().ShowRewarded();
}

void MeticaManager::LoadRewarded() {
    if (_isMeticaAdsEnabled) Sdk().LoadRewarded();
}

// --- the service's interstitials ---

void MeticaManager::OnMeticaInterstitialLoadedEvent(const AdOfferAd&) {
    vb::Log::Info("KT: Interstitial loaded");
    // A successful load ends the backoff, so the next failure starts again from the shortest
    // delay.
    _interstitialRetryAttempt = 0;
}

void MeticaManager::OnMeticaInterstitialFailedEvent(const std::string& error) {
    // Raised before the delay is computed, so the first failure waits 2 seconds, not 1. The wait
    // doubles with each further failure until the attempt number reaches MaxRetryExponent, then
    // stays constant. Attempts themselves are not limited: each failed retry comes back here and
    // schedules another.
    ++_interstitialRetryAttempt;
    float delay = std::pow(2.0f, static_cast<float>(std::min(MaxRetryExponent, _interstitialRetryAttempt)));
    vb::Log::Info("KT: Interstitial load failed: " + error + ". Retrying in " + std::to_string(static_cast<int>(delay)) + "s");
    _retryDelays.push_back(delay);
    vb::StartRoutine(this, LoadInterstitialAfter(delay));
}

vb::Routine MeticaManager::LoadInterstitialAfter(float seconds) {
    // Suspends this routine for the backoff. LoadInterstitial then tests the enabled flag at that
    // later moment, not at the time of the failure.
    co_await vb::WaitForSeconds(seconds);
    LoadInterstitial();
}

void MeticaManager::OnMeticaInterstitialDisplayedEvent(const AdOfferAd& ad) {
    vb::Log::Info("KT: Interstitial shown: " + ad.adUnitId);
}

void MeticaManager::OnMeticaInterstitialFailedToDisplayEvent(const AdOfferAd&, const std::string& error) {
    vb::Log::Info("KT: Interstitial failed to display: " + error);
    // Requests a new ad at once. The backoff belongs to failed loads, so the retry count is left
    // as it is.
    LoadInterstitial();
}

void MeticaManager::OnMeticaInterstitialClickedEvent(const AdOfferAd& ad) {
    vb::Log::Info("KT: Interstitial clicked: " + ad.adUnitId);
}

void MeticaManager::OnMeticaInterstitialDismissedEvent(const AdOfferAd&) {
    vb::Log::Info("KT: Interstitial closed");
    // Requests the next interstitial as soon as this one closes, to give it time to load before
    // the next show.
    LoadInterstitial();
}

// --- mediation's interstitials, told to the service ---

void MeticaManager::OnInterstitialLoadRequested(Brightloop::BLAdType format, const std::string& adUnitId) {
    // The kit's event carries the ad type, so other formats must be filtered out here. The SDK's
    // events need no such test because they are subscribed for interstitials alone.
    if (format != Brightloop::BLAdType::Interstitial || _isMeticaAdsEnabled) return;
    Sdk().NotifyAdLoadAttempt(adUnitId);
    vb::Log::Info("KT: Notify metica ad load attempt for: " + adUnitId);
}

void MeticaManager::OnInterstitialLoadedEvent(const std::string&, const MediationAdInfo& ad) {
    if (_isMeticaAdsEnabled) return;
    Sdk().NotifyAdLoadSuccess(ToServiceAd(ad));
    vb::Log::Info("KT: Notify metica ad load success from MAX SDK");
}

void MeticaManager::OnInterstitialFailedEvent(const std::string& adUnitId, const MediationErrorInfo& error) {
    Sdk().NotifyAdLoadFailure(adUnitId, error.message);
}

void MeticaManager::OnInterstitialClickedEvent(const std::string& adUnitId, const MediationAdInfo&) {
    vb::Log::Info("Interstitial clicked " + adUnitId);
}

void MeticaManager::OnInterstitialDismissedEvent(const std::string&, const MediationAdInfo&) {
    vb::Log::Info("Interstitial dismissed");
}

void MeticaManager::OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& ad) {
    if (!_isMeticaAdsEnabled) {
        // Paid revenue is the event reported as a successful show. The listener for displayed ads
        // does nothing, so the service is told once per payment, with the revenue included.
        Sdk().NotifyAdShowSuccess(ToServiceAd(ad));
        vb::Log::Info("KT: Notify metica ad show success from MAX SDK");
    }
    vb::Log::Info("KT: Interstitial revenue paid - AdUnit: " + adUnitId +
                  ", Revenue: " + AnalyticsNumberText(ad.revenue.value_or(0.0)) + ", Network: " + ad.networkName +
                  ", Country: " + MediationSdk::Instance().CountryCode() + ", Placement: " + ad.placement);
}

// --- rewarded ---

void MeticaManager::OnRewardedLoadSuccess(const AdOfferAd& ad) {
    vb::Log::Info("KT: Rewarded ad loaded successfully: " + ad.adUnitId);
}
void MeticaManager::OnRewardedLoadFailed(const std::string& error) {
    vb::Log::Error("KT: Rewarded ad failed to load: " + error);
}
void MeticaManager::OnRewardedShowSuccess(const AdOfferAd& ad) {
    if (_rewardedCallback) _rewardedCallback(true);
    vb::Log::Info("KT: Rewarded ad shown successfully: " + ad.adUnitId);
}
void MeticaManager::OnRewardedShowFailed(const AdOfferAd& ad, const std::string& error) {
    if (_rewardedCallback) _rewardedCallback(false);
    vb::Log::Error("KT: Rewarded ad failed to show: " + error + " for ad: " + ad.adUnitId);
}
void MeticaManager::OnRewardedClicked(const AdOfferAd& ad) { vb::Log::Info("KT: Rewarded ad clicked: " + ad.adUnitId); }
void MeticaManager::OnRewardedHidden(const AdOfferAd& ad) {
    vb::Log::Info("KT: Rewarded ad hidden: " + ad.adUnitId);
    LoadRewarded();
}

// --- smart configuration ---

void MeticaManager::FetchSmartConfigAsync() {
    auto life = this->life();
    Sdk().GetConfigurations({SmartConfigKey}, [this, life](std::optional<AdOfferSdk::Configurations> result) {
        if (!life->object) return;  // destroyed meanwhile
        // Three outcomes keep the present settings and tell no listener: no answer, an answer
        // without the key, and a text that ApplyJson refuses.
        if (!result) {
            vb::Log::Info("KT: FetchSmartConfig failed: no answer");
            return;
        }
        auto it = result->find(SmartConfigKey);
        if (it == result->end()) {
            vb::Log::Info("KT: FetchSmartConfig failed: no ad_settings");
            return;
        }
        vb::Log::Info("KT: FetchSmartConfig settings: " + it->second);
        if (auto problem = _adSettings.ApplyJson(it->second)) {
            vb::Log::Warning("KT: FetchSmartConfig ad_settings ignored: " + *problem);
            return;
        }
        // Listeners are told after each accepted answer, even if no value changed. They get the
        // complete settings, including members that the JSON left out.
        OnAdSettingsUpdated.Invoke(_adSettings);
    });
}

// --- logging for the service ---

void MeticaManager::LogInitialUserState() {
    // The ordered type sends members in the order written, where the plain JSON type would sort
    // them by name. Currency, level and premium mode are fixed starting values, not read from the
    // game.
    nlohmann::ordered_json state = {{"platform", vb::Application::platform()},
                            {"softCurrency", 0},
                            {"currentLevel", 0},
                            {"premiumMode", false},
                            {"deviceMemory", vb::SystemInfo::systemMemorySize()}};
    Sdk().UpdateUserState(Compact(state));
}
// The level events carry a one-member object as text; level 7 goes out as {"level":7}.
void MeticaManager::LogLevelStart(int level) { Sdk().LogCustomEvent("start_level", Compact({{"level", level}})); }
void MeticaManager::LogLevelComplete(int level) { Sdk().LogCustomEvent("completed_level", Compact({{"level", level}})); }
void MeticaManager::LogLevelFail(int level) { Sdk().LogCustomEvent("fail_level", Compact({{"level", level}})); }
// Updates the user's state instead of logging an event, so it is separate from the start, complete
// and fail events above.
void MeticaManager::UpdatePlayerLevel(int level) { Sdk().UpdateUserState(Compact({{"level", level}})); }
void MeticaManager::UpdatePlayerProgress(int level, int coins, int stars) {
    Sdk().UpdateUserState(Compact({{"level", level}, {"coins", coins}, {"stars", stars}}));
}
void MeticaManager::LogOfferDisplay(const std::string& offerId, const std::string& placementId) {
    // The service takes the placement first and the offer second, the reverse of this method's
    // parameters. Both are strings, so a mix-up would still compile.
    Sdk().LogOfferImpression(placementId, offerId);
}
void MeticaManager::LogOfferInteraction(const std::string& offerId, const std::string& placementId,
                                        const std::string& interactionType) {
    Sdk().LogOfferInteraction(placementId, offerId, interactionType);
}

void MeticaSettings::Serialize(vb::FieldIO& io) { io("logLevel", logLevel); }

void MeticaSettings::UpdateLogSettings() {
    // Overwrites the serialized field as well, so that it matches the level handed to the service.
    logLevel = ErrorsOnly;
    Sdk().SetLogLevel(logLevel);
}

}  // namespace Pellow
