#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace vb {
class FieldIO;
}
namespace vb::hosted {
struct AdOfferAd;
struct MediationAdInfo;
struct MediationErrorInfo;
}  // namespace vb::hosted
namespace Brightloop {
enum class BLAdType;
}

namespace Pellow {

// The pacing values the ad/offer optimisation layer publishes.
struct AdSettings {
    int IS_cooldown = 0;
    int show_IS_at_level_X = 0;
    int show_IS_every_Y = 0;
    bool reset_cooldown_rwrd = false;

    void Serialize(vb::FieldIO& io);
    // Applies an "ad_settings" text: the four members that are present overwrite, others stay, unknown
    // ones are ignored. A text that is not a JSON object, or a member of the wrong type, changes nothing
    // and answers the reason.
    std::optional<std::string> ApplyJson(const std::string& text);
};

// The game's layer over the ad/offer optimisation service. Once the kit's remote configuration has
// finished it starts the service's advertising with the device's identity; when the service's
// advertisements are enabled for this player, interstitials (and rewarded advertisements) go through
// it, retried with a doubling delay; otherwise it tells the service what mediation's interstitials do.
// At the first scene load it fetches the service's "ad_settings" for the maker's pacing. The first
// instance is kept across scene loads; later ones stay inert.
class MeticaManager : public vb::Component {
public:
    static constexpr const char* SmartConfigKey = "ad_settings";
    static constexpr int MaxRetryExponent = 6;

    MeticaManager();
    void Serialize(vb::FieldIO& io) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static MeticaManager* Instance() { return _instance; }
    static bool IsMeticaAdsEnabled() { return _isMeticaAdsEnabled; }

    // The routing's calls.
    static bool IsInterstitialReady();
    static void ShowInterstitial();
    static void LoadInterstitial();
    static bool IsRewardedReady();
    static void ShowRewarded(std::function<void(bool)> callback);
    static void LoadRewarded();
    // How often the routing asked to load or to show (tests).
    static int loads() { return _loads; }
    static int shows() { return _shows; }

    // Raised after every successful smart-configuration fetch.
    static inline vb::Event<const AdSettings&> OnAdSettingsUpdated;

    void InitAds();
    void FetchSmartConfig();
    void SubscribeAdCallbacks();
    void UnsubscribeAdCallbacks();

    // Logging operations for the service.
    void LogInitialUserState();
    void LogLevelStart(int level);
    void LogLevelComplete(int level);
    void LogLevelFail(int level);
    void UpdatePlayerLevel(int level);
    void UpdatePlayerProgress(int level, int coins, int stars);
    void LogOfferDisplay(const std::string& offerId, const std::string& placementId);
    void LogOfferInteraction(const std::string& offerId, const std::string& placementId,
                             const std::string& interactionType);

    // The service's interstitial events.
    void OnMeticaInterstitialLoadedEvent(const vb::hosted::AdOfferAd& ad);
    void OnMeticaInterstitialFailedEvent(const std::string& error);
    void OnMeticaInterstitialDisplayedEvent(const vb::hosted::AdOfferAd& ad);
    void OnMeticaInterstitialFailedToDisplayEvent(const vb::hosted::AdOfferAd& ad, const std::string& error);
    void OnMeticaInterstitialClickedEvent(const vb::hosted::AdOfferAd& ad);
    void OnMeticaInterstitialDismissedEvent(const vb::hosted::AdOfferAd& ad);
    // Mediation's interstitial lifecycle, reported to the service while its advertisements are off.
    void OnInterstitialLoadRequested(Brightloop::BLAdType format, const std::string& adUnitId);
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const vb::hosted::MediationAdInfo& ad);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const vb::hosted::MediationErrorInfo& error);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const vb::hosted::MediationAdInfo& ad);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const vb::hosted::MediationAdInfo& ad);
    void OnInterstitialRevenuePaidEvent(const std::string& adUnitId, const vb::hosted::MediationAdInfo& ad);
    void OnMaxSdkInitialized();
    // The service's rewarded events (nothing connects them in this game).
    void OnRewardedLoadSuccess(const vb::hosted::AdOfferAd& ad);
    void OnRewardedLoadFailed(const std::string& error);
    void OnRewardedShowSuccess(const vb::hosted::AdOfferAd& ad);
    void OnRewardedShowFailed(const vb::hosted::AdOfferAd& ad, const std::string& error);
    void OnRewardedClicked(const vb::hosted::AdOfferAd& ad);
    void OnRewardedHidden(const vb::hosted::AdOfferAd& ad);

    const AdSettings& adSettings() const { return _adSettings; }
    AdSettings& adSettings() { return _adSettings; }
    int interstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    // The delays of the reloads scheduled after failed service loads, oldest first.
    const std::vector<float>& retryDelays() const { return _retryDelays; }
    const std::vector<std::string>& testSdkIds() const { return _testSdkIds; }
    bool useTestSdkIds = false;
    int testSdkIdIndex = 0;

    // Forgets the instance and the enabled flag: the engine does this when it is reset.
    static void Forget();

private:
    void OnRemoteConfigInitialized(bool success);
    void OnSceneLoaded();
    void InitializeMeticaAds();
    void FetchSmartConfigAsync();
    vb::Routine LoadInterstitialAfter(float seconds);
    std::string UserId() const;

    static inline MeticaManager* _instance = nullptr;
    static inline bool _isMeticaAdsEnabled = false;
    static inline int _loads = 0, _shows = 0;

    bool _inert = false;
    bool _once = false;
    AdSettings _adSettings;
    std::function<void(bool)> _rewardedCallback;
    std::vector<std::string> _testSdkIds;
    int _interstitialRetryAttempt = 0;
    std::vector<float> _retryDelays;
    int _sceneLoadedListener = 0;
    int _remoteConfigSubscription = 0;
    int _maxInitializedSubscription = 0;
    std::vector<std::function<void()>> _unsubscribe;
};

// Sets the ad/offer service's log level to errors only.
class MeticaSettings : public vb::Component {
public:
    static constexpr int ErrorsOnly = 1;
    void Serialize(vb::FieldIO& io) override;
    void UpdateLogSettings();
    int logLevel = 3;
};

}  // namespace Pellow
