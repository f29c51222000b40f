#pragma once
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/loading/ReloadGameReason.h"

namespace Pellow {

class AnalyticsService;
class CampaignService;
class CampaignsConfig;
class DailyRewardsService;
class GameController;
class GraphicsController;
class IconRenderQueue;
class LevelController;
class LoadingScreenViewModel;
class MonetizationService;
class NetworkLoadingController;
class NetworkService;
class PlayerController;
class ProfileService;
class RestartSceneService;
class UILoadingController;
class UIService;

// Turns a cold start, and every restart, into a running level: loads the local profile, settles the
// A/B cohort and the language, waits for the remote configuration, loads the game's scenes one after
// another, initialises their services, starts the current level's map and begins play. Tracks the
// loading progress the loading screen shows, and shows the screen around later map loads.
// Registered as a service while it lives.
class LoadingController : public vb::Component {
public:
    static constexpr const char* cWormholeSceneName = "WormholeScene";
    // The longest the start-up waits for online mode (only with a server address).
    static constexpr float cOnlineWaitSeconds = 15.0f;
    static constexpr const char* cMainSceneName = "MainScene";
    static constexpr const char* cAudioSceneName = "AudioScene";
    static constexpr const char* cRestartSceneName = "RestartScene";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    // True from creation until the end of the start-up.
    bool IsLoading() const { return _isLoading; }
    // True once every scene of the start-up has loaded.
    bool AllScenesLoaded() const { return _allScenesLoaded; }
    ReloadGameReason ReloadReason() const { return _reloadReason; }
    void SetReloadReason(ReloadGameReason reason) { _reloadReason = reason; }

    ::Pellow::UILoadingController* UILoadingController() const { return _uiLoadingController.get(); }
    ::Pellow::NetworkLoadingController* NetworkLoadingController() const { return _networkLoadingController.get(); }
    ::Pellow::LoadingScreenViewModel* LoadingScreenViewModel() const { return _loadingScreenViewModel.get(); }

    // Overall progress 0..1: the mean of the main scenes', the interface scenes' and the map's parts.
    float LoadingProgress() const;

    // Restarts the game without leaving the process: every scene is unloaded behind "RestartScene",
    // whose service loads the loading scene again and hands it the reason.
    void UnloadAllScenesAndRestart(ReloadGameReason reason);

    void ShowRecoveryMessagePopup();
    void ShowDeletedAccountMessagePopup();
    void OnLevelControllerLoadStart();
    void OnLevelControllerLoadEnd();

    // Scene loads the start-up does not run; available to the screens that need them (the pinata
    // manager runs the pinata scene's before the first pinata screen opens).
    vb::Routine LoadPinataScene();
    vb::Routine LoadEquipmentRTScene();
    // Loads the scene "AvatarGenerator", keeps its portrait generator (which registers itself with the
    // avatar service) and unloads the rest of the scene.
    static vb::Routine LoadAvatarGenerator();
    void OnConsentApplied();
    // Waits while online mode is being switched on, at most `cOnlineWaitSeconds` of unscaled time;
    // ends at once without a server address.
    static vb::Routine WaitForOnlineMode();

    // Names of the scenes loaded when a restart began.
    std::vector<std::string> allScenes;

private:
    void LoadingScenes();
    vb::Routine MainSceneLoad();
    vb::Routine LoadWormholeScene();
    vb::Routine AllScenesLoadedDelay();
    vb::Routine PostTryEnableOnlineMode();
    vb::Routine InitiateLevelController();
    void LoadingComplete();
    vb::Routine LoadingCompleteRoutine();
    void LoadingEnded();
    vb::Routine UnloadAllAndRestart(ReloadGameReason reason);
    void ShowLoadingScreen();
    void HideLoadingScreen();

    vb::Ref<::Pellow::UILoadingController> _uiLoadingController;
    vb::Ref<::Pellow::NetworkLoadingController> _networkLoadingController;
    vb::Ref<::Pellow::LoadingScreenViewModel> _loadingScreenViewModel;
    bool _isLoading = true;
    bool _allScenesLoaded = false;
    ReloadGameReason _reloadReason = ReloadGameReason::None;
    float _loadStartTime = 0;
    float _mainSceneProgress = 0;
    float _mapSceneProgress = 0;

    vb::Ref<GameController> _gameController;
    vb::Ref<LevelController> _levelController;
    vb::Ref<IconRenderQueue> _iconRenderQueue;
    vb::Ref<AnalyticsService> _analyticsService;
    vb::Ref<NetworkService> _networkService;
    vb::Ref<ProfileService> _profileService;
    vb::Ref<UIService> _uiService;
    vb::Ref<DailyRewardsService> _dailyRewardsService;
    vb::Ref<RestartSceneService> _restartSceneManager;
    vb::Ref<MonetizationService> _monetizationService;
    vb::Ref<PlayerController> _playerController;
    vb::Ref<GraphicsController> _graphicsController;
    vb::Ref<CampaignService> _campaignService;
    CampaignsConfig* _campaignsConfig = nullptr;

    bool _chainStarted = false;
    int _remoteConfigSubscription = 0;
    int _levelLoadStartSubscription = 0;
    int _levelLoadEndSubscription = 0;
};

}  // namespace Pellow
