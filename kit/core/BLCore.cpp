/*
 * This module sits above the others: it sets up popups and defaults, counts sessions, measures the
 * days between connections, passes on deep links and keeps the ad switches. OnStart begins
 * initialization outside QA mode; InitializeModule does the dated work and completes, which sends
 * the load report. Ad switches live in _noAds for the session and under stored keys for later
 * ones, and changes to them are announced by events.
 */
#include "kit/core/BLCore.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/EventSystem.h"
#include "kit/core/BLPlaytimeMeasurement.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/core/popups/BLNoInternetPopup.h"
#include "kit/core/popups/BLUpdatePopup.h"
#include "kit/core/qa/BLQAModeConsole.h"
#include "kit/core/tools/DateUtils.h"
#include "kit/core/tools/DeviceInfo.h"
#include "kit/monetisation/BLAnalytics.h"

namespace Brightloop {

VB_COMPONENT(BLCore);

namespace {
// One key per format: the shared prefix followed by the format's name, such as "Banner".
std::string NoAdsKey(BLAdType type) { return std::string(BLCore::PP_NO_ADS) + vb::EnumToString(type); }
}  // namespace

void BLCore::Serialize(vb::FieldIO& io) {
    io("NoInternetPopup", NoInternetPopup);
    io("UpdateVersionPopup", UpdateVersionPopup);
    io("QAModeConsole", QAModeConsole);
    io("customQaModeMenu", customQaModeMenu);
}

void BLCore::InitializeCallbacks() {
    BLRemoteConfig::AddDefaultValue(RC_LOG_LEVEL, BLRemoteValue(int32_t{0}));
    // With a default of 0, the ads stay on unless a remote value says otherwise.
    BLRemoteConfig::AddDefaultValue(RC_NO_ADS, BLRemoteValue(int32_t{0}));
    BLPlaytimeMeasurement::Instance();
    InitWithoutTimer();
    if (BLQAModeConsole::ShouldStartQAMode()) {
        Log("Initializing QA mode...");
        if (QAModeConsole.empty()) {
            vb::Log::Warning("[BL SDK] No QA console template is set");
        } else if (!vb::GameObject::FindObjectOfType<BLQAModeConsole>(true)) {
            vb::SceneFile::InstantiatePrefab(QAModeConsole, transform());
        }
    }
    if (!NoInternetPopup.empty()) {
        // If no popup comes out of this, _noInternetPopup stays empty and HasInternetConnection
        // reports true.
        if (vb::GameObject* go = vb::SceneFile::InstantiatePrefab(NoInternetPopup, transform()))
            _noInternetPopup = go->GetComponentInChildren<BLNoInternetPopup>(true);
    }
    if (!UpdateVersionPopup.empty()) vb::SceneFile::InstantiatePrefab(UpdateVersionPopup, transform());
    // Subscribed here, ahead of the completion in InitializeModule, so the load report is not
    // missed.
    Callbacks().OnInitialized.Subscribe(this, [this](bool ok) { SendAnalytics(ok); });
    BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool ok) { OnRemoteConfigInitialized(ok); });
}

void BLCore::OnAwake() {
    LoadStoredAdSwitches();
    // A device without the key starts at 1; a stored 4 becomes 5.
    int session = vb::StoredSettings::HasKey(PP_CURRENT_SESSION_NUMBER)
                      ? vb::StoredSettings::GetInt(PP_CURRENT_SESSION_NUMBER) + 1
                      : 1;
    vb::StoredSettings::SetInt(PP_CURRENT_SESSION_NUMBER, session);
    vb::StoredSettings::Save();
    _currentSessionNumber = vb::StoredSettings::GetInt(PP_CURRENT_SESSION_NUMBER);
}

void BLCore::OnStart() {
    // The interface's event system is one engine facility here: making sure it runs is all there is.
    vb::EventSystem::current();
    // In QA mode, initialization is not started from here.
    if (!BLQAModeConsole::ShouldStartQAMode()) Initialize();
}

void BLCore::InitializeModule() {
    vb::DateTime now = DateUtils::Now();
    // Both dates default to now, so a first connection counts zero days for each.
    vb::DateTime first = now, last = now;
    if (!vb::StoredSettings::HasKey(PP_DATE_FIRST_CO)) {
        _isFirstConnection = true;
        vb::StoredSettings::SetString(PP_DATE_FIRST_CO, DateUtils::ToInvariantText(now));
        Log("Save Date First Connection : " + vb::StoredSettings::GetString(PP_DATE_FIRST_CO));
    } else {
        _isFirstConnection = false;
        first = DateUtils::ConvertInvariant(vb::StoredSettings::GetString(PP_DATE_FIRST_CO));
        // The previous date must be read before it is overwritten below, or the days since the
        // last connection would come out as zero.
        last = DateUtils::ConvertInvariant(vb::StoredSettings::GetString(PP_DATE_LAST_CO));
    }
    _daysSinceFirstConnection = (now - first).Days();
    _daysSinceLastConnection = (now - last).Days();
    vb::StoredSettings::SetString(PP_DATE_LAST_CO, DateUtils::ToInvariantText(now));
    vb::StoredSettings::Save();
    Log("Day since first connection : " + std::to_string(_daysSinceFirstConnection));
    Log("Day since last connection : " + std::to_string(_daysSinceLastConnection));
    Log("Session #: " + std::to_string(_currentSessionNumber));
    // The hardware report goes out in the first session only; OnAwake has already set the number.
    if (_currentSessionNumber <= 1) {
        DeviceInfo info;
        BLAnalytics::NewDesignEvent("HardwareInfo",
                                    {{"Type", info.DeviceType},
                                     {"Model", info.DeviceModel},
                                     {"Name", info.DeviceName},
                                     {"SystemMemory", std::to_string(info.SystemMemorySize)},
                                     {"GraphicsMemory", std::to_string(info.GraphicsMemorySize)},
                                     {"ProcessorCount", std::to_string(info.ProcessorCount)},
                                     {"ProcessorFrequency", std::to_string(info.ProcessorFrequency)}});
    }
    // A link that opened the app is already waiting in absoluteURL, so it is handled here rather
    // than through the event. Its listeners hear of it before this module completes.
    if (!vb::Application::absoluteURL().empty()) OnDeepLinkActivated(vb::Application::absoluteURL());
    // Dropping the earlier subscription keeps a repeated initialization from handling each link
    // twice.
    vb::Application::deepLinkActivated().Unsubscribe(_deepLinkSubscription);
    _deepLinkSubscription =
        vb::Application::deepLinkActivated().Subscribe(this, [this](const std::string& url) { OnDeepLinkActivated(url); });
    InitializationComplete(true);
}

void BLCore::OnDeepLinkActivated(const std::string& url) {
    Uri uri;
    // Text that does not parse, or a link with another scheme, is dropped silently.
    if (!Uri::TryParse(url, uri) || uri.scheme != BL_DEEPLINK_SCHEME) return;
    Log("Deeplink activated: " + url);
    Callbacks().TriggerBLDeeplinkActivated(uri);
}

// Lists the module, then its descendants depth first. A child is added and then heads its own list
// too, so a parent with one leaf gives parent, leaf, leaf; callers must expect repeats. The module
// must not be null, and the tree must have no cycle, or the recursion would not end.
std::vector<BLModule*> BLCore::GetAllModulesRecursively(BLModule* module) {
    std::vector<BLModule*> out{module};
    for (BLModule* child : module->SubModules()) {
        if (std::find(out.begin(), out.end(), child) == out.end()) out.push_back(child);
        for (BLModule* m : GetAllModulesRecursively(child)) out.push_back(m);
    }
    return out;
}

void BLCore::SendAnalytics(bool) {
    BLAnalytics::Fields fields;
    for (BLModule* m : GetAllModulesRecursively(this)) {
        BLModuleInfo info = m->ModuleInfo();
        // This drops the repeats from the walk; of several modules sharing an Id, the first one
        // found is reported.
        if (std::any_of(fields.begin(), fields.end(), [&](auto& f) { return f.first == info.Id; })) continue;
        // A module at version "1.2" that has initialized reports "1.2:True".
        fields.emplace_back(info.Id, info.Version + ":" + (m->IsInitialized() ? "True" : "False"));
    }
    BLAnalytics::NewDesignEvent("SDKLoadComplete", fields);
}

void BLCore::OnRemoteConfigInitialized(bool) {
    // The empty list means every format. Nothing is stored, so the remote switch has to be on
    // again in the next session.
    if (BLRemoteConfig::GetBooleanValue(RC_NO_ADS)) RemoveAdsForSession({});
}

void BLCore::LoadStoredAdSwitches() {
    // The key's presence counts, not its value. Formats are only added, so session switches
    // survive a reload.
    for (BLAdType type : AllAdTypes())
        if (vb::StoredSettings::HasKey(NoAdsKey(type))) _noAds.insert(type);
}

void BLCore::RemoveAds(const std::vector<BLAdType>& adTypes) {
    std::vector<BLAdType> types = adTypes.empty() ? AllAdTypes() : adTypes;
    for (BLAdType type : types) {
        vb::StoredSettings::SetInt(NoAdsKey(type), 1);
        _noAds.insert(type);
        Log("Ad removed : " + vb::EnumToString(type));
    }
    // Saved before the event, so listeners find both the set and the storage up to date.
    vb::StoredSettings::Save();
    Callbacks().OnAdsRemoved.Invoke();
}

void BLCore::RemoveAllAds() { RemoveAds(AllAdTypes()); }

// Unlike RemoveAds, this changes only the set in memory; an empty list again means every format.
void BLCore::RemoveAdsForSession(const std::vector<BLAdType>& adTypes) {
    if (adTypes.empty()) {
        Log("All ads removed for this session !");
        for (BLAdType type : AllAdTypes()) _noAds.insert(type);
    } else {
        for (BLAdType type : adTypes) {
            _noAds.insert(type);
            Log("Ad removed for this session: " + vb::EnumToString(type));
        }
    }
    Callbacks().OnAdsRemoved.Invoke();
}

void BLCore::RestoreAds() {
    _noAds.clear();
    // The keys must go along with the set: IsNoAd reloads them and would otherwise switch the ads
    // off again. Session switches are lifted too.
    for (BLAdType type : AllAdTypes()) vb::StoredSettings::DeleteKey(NoAdsKey(type));
    vb::StoredSettings::Save();
    Callbacks().OnAdsRestored.Invoke();
}

bool BLCore::IsNoAd(BLAdType adType) {
    // Reloading on each query also picks up keys stored since the last one.
    LoadStoredAdSwitches();
    return _noAds.count(adType) > 0;
}

bool BLCore::HasInternetConnection() const {
    BLNoInternetPopup* popup = _noInternetPopup.get();
    // Without the popup there is nothing to test the connection, so it counts as present.
    return popup ? popup->HasInternetConnection() : true;
}

void BLCore::ToggleCustomQaModeMenu() {
    if (vb::GameObject* menu = customQaModeMenu.get()) menu->SetActive(!menu->activeSelf());
}

}  // namespace Brightloop
