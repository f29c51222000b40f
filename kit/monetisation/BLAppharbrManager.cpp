/*
 * Starts the ad-quality SDK with remote values and turns its events into log lines, a start result
 * and, if asked, a reload. OnAwake registers defaults for the remote keys that InitializeModule
 * reads; the remote configuration's ready event triggers the start; the SDK's answer comes back
 * through OnSdkInitialized, not from the Initialize call. The subscription handles are kept so
 * that ClearInitialization can undo each one.
 */
#include "kit/monetisation/BLAppharbrManager.h"

#include <exception>

#include "engine/core/EnumNames.h"
#include "engine/core/TypeRegistry.h"
#include "kit/core/BLAdPosition.h"
#include "kit/core/BLRemoteConfig.h"
#include "kit/monetisation/BLMediation.h"
#include "kit/monetisation/BLMediationManager.h"
#include "kit/monetisation/BLMediationSettings.h"

namespace Brightloop {

VB_COMPONENT(BLAppharbrManager);

using vb::hosted::AdQualitySdk;

namespace {
// A piece runs up to the next colon, the last one to the end: "a::b" gives "a", "", "b". A start
// equal to the length is still valid for substr, so the trailing colon of "a:" gives an empty
// piece and doesn't throw.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) return parts;
        start = colon + 1;
    }
}
}  // namespace

BLModule* BLAppharbrManager::Parent() const { return BLMediationManager::Instance(); }

void BLAppharbrManager::OnAwake() {
    // Each default has the type its getter asks for later, so a new key needs matching types here
    // and in InitializeModule.
    BLRemoteConfig::AddDefaultValues({{"bl_ah_manual_time_limit_enabled", BLRemoteValue(false)},
                                      {"bl_ah_int_time_limit", BLRemoteValue(int32_t{0})},
                                      {"bl_ah_rv_time_limit", BLRemoteValue(int32_t{0})},
                                      {"bl_ah_debug_enabled", BLRemoteValue(false)},
                                      {"bl_ah_debug_block_domains", BLRemoteValue(std::string())},
                                      {"bl_ah_mute_ad", BLRemoteValue(false)},
                                      {"bl_ah_limit_fullscreen_ads_in_seconds", BLRemoteValue(int32_t{0})},
                                      {"bl_ah_watch_int", BLRemoteValue(std::string())},
                                      {"bl_ah_watch_rv", BLRemoteValue(std::string())},
                                      {"bl_ah_watch_bn", BLRemoteValue(std::string())},
                                      {"bl_ah_watch_mrec", BLRemoteValue(std::string())}});
}

void BLAppharbrManager::InitializeCallbacks() {
    // The event's flag is ignored, so the module starts whatever it says.
    _initialize = BLRemoteConfig::Callbacks().OnInitialized.Subscribe(this, [this](bool) { Initialize(); });
    AdQualitySdk& sdk = AdQualitySdk::Instance();
    _sdkInit = sdk.OnInitializationComplete.Subscribe(this, [this](const std::optional<std::string>& e) { OnSdkInitialized(e); });
    _blocked = sdk.OnAdBlocked.Subscribe(this, [this](const vb::hosted::AdQualityIncident* i) { OnAdBlocked(i); });
    // Reports come as pointers, and a null one is dropped before Details would need to dereference
    // it.
    _incident = sdk.OnAdIncident.Subscribe(this, [this](const vb::hosted::AdQualityIncident* i) {
        if (i) LogCritical({"Ad incident event :" + Details(*i)});
    });
    _analyzed = sdk.OnAdAnalyzed.Subscribe(this, [this](const vb::hosted::AdQualityIncident* i) {
        if (i) Log("Analyzed event : " + Details(*i));
    });
}

void BLAppharbrManager::ClearInitialization() {
    BLRemoteConfig::Callbacks().OnInitialized.Unsubscribe(_initialize);
    AdQualitySdk& sdk = AdQualitySdk::Instance();
    sdk.OnInitializationComplete.Unsubscribe(_sdkInit);
    sdk.OnAdBlocked.Unsubscribe(_blocked);
    sdk.OnAdIncident.Unsubscribe(_incident);
    sdk.OnAdAnalyzed.Unsubscribe(_analyzed);
    _initialize = _sdkInit = _blocked = _incident = _analyzed = 0;
}

// The domains flag changes only the wording of the log lines; the parsing is the same. A failure
// is logged and gives the same missing result as an empty text, so one bad list doesn't stop the
// SDK's start.
std::optional<std::vector<std::string>> BLAppharbrManager::ParseList(const std::string& key, bool domains) {
    try {
        std::string text = BLRemoteConfig::GetStringValue(key);
        if (text.empty()) return std::nullopt;
        std::vector<std::string> pieces = Split(text);
        for (const std::string& piece : pieces)
            Log(domains ? "Debug block domain: " + piece : key + " set to watch Ad Unit Id: " + piece);
        return pieces;
    } catch (const std::exception& e) {
        if (domains)
            LogError(std::string("Couldn't add any debug block domain from config bl_ah_debug_block_domains : ") + e.what());
        else
            LogError("Couldn't add any ad to watch from config " + key + " : " + e.what());
        return std::nullopt;
    }
}

void BLAppharbrManager::InitializeModule() {
    BLAppharbrSettings* settings = Settings();
    vb::hosted::AdQualityConfig config;
    bool manual = BLRemoteConfig::GetBooleanValue("bl_ah_manual_time_limit_enabled");
    config.androidApiKey = settings->AndroidKey();
    config.iosApiKey = settings->iOSApiKey;
    config.debug = BLRemoteConfig::GetBooleanValue("bl_ah_debug_enabled");
    // Read and passed on whether or not debug is on.
    config.blockDomains = ParseList("bl_ah_debug_block_domains", true);
    config.muteAds = BLRemoteConfig::GetBooleanValue("bl_ah_mute_ad");
    config.limitFullscreenAdsSeconds = BLRemoteConfig::GetIntValue("bl_ah_limit_fullscreen_ads_in_seconds");
    // Without the manual flag the remote limits are not even read: a remote interstitial limit of
    // 30 is sent as 30 with the flag on and as 0 with it off.
    config.interstitialTimeLimit = manual ? BLRemoteConfig::GetIntValue("bl_ah_int_time_limit") : 0;
    config.rewardedTimeLimit = manual ? BLRemoteConfig::GetIntValue("bl_ah_rv_time_limit") : 0;
    BLMediationSettings* positions = BLMediationSettings::settings();
    // Turns a list of unit ids into watch entries that share one position, passed as text. With no
    // ids the option stays unset instead of becoming an empty list.
    auto watch = [&](const char* key, BLAdPosition position) -> std::optional<std::vector<vb::hosted::AdQualityBannerWatch>> {
        auto ids = ParseList(key, false);
        if (!ids) return std::nullopt;
        std::vector<vb::hosted::AdQualityBannerWatch> out;
        for (const std::string& id : *ids) out.push_back({id, -1, -1, vb::EnumToString(position)});
        return out;
    };
    // Without mediation settings the banner is taken to be at the bottom centre and the rectangle
    // in the centre.
    config.watchBanners = watch("bl_ah_watch_bn", positions ? positions->BannerPosition : BLAdPosition::BottomCenter);
    config.watchMrecs = watch("bl_ah_watch_mrec", positions ? positions->MrecPosition : BLAdPosition::Centered);
    config.watchInterstitials = ParseList("bl_ah_watch_int", false);
    config.watchRewarded = ParseList("bl_ah_watch_rv", false);
    // The whole configuration goes over in this one call, so an option must be set above it. The
    // time limits printed below are the ones sent.
    AdQualitySdk::Instance().Initialize(settings->MediationSdk, config);
    if (manual)
        LogWarning("Manual time limit setup enabled by Remote Config! Publisher setup will be overrided with the following values:\n"
                   "interstitialAdTimeLimit = " + std::to_string(config.interstitialTimeLimit) +
                   "\nrewardedAdTimeLimit = " + std::to_string(config.rewardedTimeLimit));
    if (config.debug)
        LogWarning("Debug mode enabled by Remote Config with the following parameters:\nblockDomains = " +
                   BLRemoteConfig::GetStringValue("bl_ah_debug_block_domains") + "\n");
    if (config.muteAds) LogWarning("Ads Muted by Remote Config!");
}

void BLAppharbrManager::OnSdkInitialized(const std::optional<std::string>& error) {
    // No error value means success; an error with an empty text still counts as a failure.
    if (!error) {
        InitializationComplete(true);
        return;
    }
    InitializationComplete(false);
    LogError("AppHarbr SDK initialization failed with error : " + *error);
}

void BLAppharbrManager::OnAdBlocked(const vb::hosted::AdQualityIncident* incident) {
    if (!incident) return;
    // A block is logged whether or not it leads to a reload; only a report that asks for a new
    // advertisement sets one off.
    LogWarning("Ad Blocked event : " + Details(*incident));
    if (incident->shouldLoadNewAd) BLMediation::ForceInitializeAds();
}

// The text opens with a line break so that the report stands below the caller's heading. Reason
// sections appear only when they have entries: "x" and "y" give "Block Reasons : x", then "y" on
// its own line.
std::string BLAppharbrManager::Details(const vb::hosted::AdQualityIncident& i) {
    std::string text = "\nResult = " + i.result + "\nAd type = " + i.adFormat + "\nNetwork = " + i.network +
                       "\nUnit ID = " + i.unitId + "\nCreative ID = " + i.creativeId +
                       "\nShould load new ad : " + (i.shouldLoadNewAd ? "True" : "False");
    if (!i.blockReasons.empty()) {
        text += "\nBlock Reasons : ";
        for (const std::string& r : i.blockReasons) text += r + "\n";
    }
    if (!i.reportReasons.empty()) {
        text += "\nReport Reasons : ";
        for (const std::string& r : i.reportReasons) text += r + "\n";
    }
    return text;
}

}  // namespace Brightloop
