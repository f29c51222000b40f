/*
 * Takes the game from the loading scene to a playable level, and back to the restart scene when
 * asked. Start looks up services, settles the language and waits for the remote configuration to
 * finish; LoadingScenes then runs the loading steps as one chain of routines. Services fetched by
 * one step are kept in members that later steps use, so the order of the steps matters. Success
 * and failure both lead to LoadingComplete, a second chain that hides the screen and subscribes to
 * later level loads. The remaining routines load extra scenes on request.
 */
#include "foundation/loading/LoadingController.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "character/Character.h"
#include "economy/dailyrewards/DailyRewardsService.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/ExceptionText.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineChain.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/inventory/ClientInventory.h"
#include "foundation/loading/LoadingScreenViewModel.h"
#include "foundation/loading/UILoadingController.h"
#include "foundation/online/NetworkLoadingController.h"
#include "foundation/restart/RestartSceneService.h"
#include "foundation/services/Service.h"
#include "foundation/storage/DataStore.h"
#include "foundation/titledata/TitleDataService.h"
#include "gameflow/CampaignService.h"
#include "gameflow/GameController.h"
#include "gameflow/LevelController.h"
#include "gameflow/PlayerController.h"
#include "gameflow/Wormhole.h"
#include "kit/monetisation/BLMax.h"
#include "liveops/AnalyticsService.h"
#include "liveops/GameAnalytics.h"
#include "liveops/MonetizationService.h"
#include "liveops/Murrow_RC.h"
#include "online/backend/NetworkService.h"
#include "online/backend/ProfileService.h"
#include "online/social/SeenService.h"
#include "rendering/avatar/AvatarGenerator.h"
#include "rendering/GraphicsController.h"
#include "rendering/IconRenderQueue.h"
#include "ui/UIService.h"

namespace Pellow {

VB_COMPONENT(LoadingController);

using ServiceLocator::Service;

namespace {
constexpr const char* kActiveLanguageKey = "active_language";
constexpr const char* kLanguageNotSet = "none-set";

// A service the step cannot go on without: its absence fails the step like any other error.
template <class T> T& Need(T* service, const char* name) {
    // The name ends up in the exception text that the chain's OnError logs, which is how a log
    // tells which service was absent.
    if (!service) throw std::runtime_error(std::string(name) + " not found");
    return *service;
}
}  // namespace

void LoadingController::Serialize(vb::FieldIO& io) {
    io("_uiLoadingController", _uiLoadingController);
    io("_networkLoadingController", _networkLoadingController);
    io("_loadingScreenViewModel", _loadingScreenViewModel);
}

void LoadingController::Awake() { Service<LoadingController>::Register(this); }

void LoadingController::OnDestroy() {
    // A controller destroyed before the remote configuration answered (a restart) must not be called.
    Murrow_RC::CancelWhenRunEnded(std::exchange(_remoteConfigSubscription, 0));
    // The handlers capture this, so they must not stay subscribed once the controller is gone. The
    // pointer is null when the controller is destroyed before MainSceneLoad has fetched the level
    // controller.
    if (_levelController) {
        _levelController->OnLoadStart.Unsubscribe(_levelLoadStartSubscription);
        _levelController->OnLoadEnd.Unsubscribe(_levelLoadEndSubscription);
    }
    Service<LoadingController>::Unregister(this, true);
}

void LoadingController::Start() {
    vb::Log::Info("INIT TEST 1");
    _analyticsService = Service<AnalyticsService>::Get();
    _networkService = Service<NetworkService>::Get();
    _dailyRewardsService = Service<DailyRewardsService>::Get();
    _monetizationService = Service<MonetizationService>::Get();
    _playerController = Service<PlayerController>::Get();
    _campaignService = Service<CampaignService>::Get();
    if (auto* finder = ConfigFinder::Instance()) _campaignsConfig = finder->CampaignsConfig();
    _profileService = Service<ProfileService>::Get();
    // A missing profile service does not stop start-up here. The chain still runs and fails later,
    // in PostTryEnableOnlineMode, where Need throws.
    if (_profileService)
        _profileService->Init();
    else
        vb::Log::Error("[LoadingController] No profile service in the loading scene");

    vb::Log::Info("INIT TEST 2");
    // TrackLoadEnd and LoadingEnded both subtract this from vb::Time::time(), so the reported
    // duration is game time, unlike the unscaled deadline in WaitForOnlineMode.
    _loadStartTime = vb::Time::time();
    if (_analyticsService) _analyticsService->TrackLoadStart();

    if (auto* store = Service<DataStore>::Get()) {
        std::string code = store->GetString(kActiveLanguageKey).value_or("");
        // No entry, an empty one and the "none-set" marker are treated alike: the language in use
        // now is saved, so that a later start finds a code and takes the other branch.
        if (code.empty() || code == kLanguageNotSet) {
            store->SetString(kActiveLanguageKey, vb::Localization::CurrentLanguageCode());
        } else {
            vb::Localization::SetCurrentLanguage(code);
            vb::Log::Info("The saved language: " + code + " is being used.");
        }
    }

    vb::Log::Info("INIT TEST 3");
    vb::Log::Info("INIT TEST 4");
    if (Murrow_RC::IsInitCompleted()) {
        vb::Log::Info("INIT TEST 6");
        LoadingScenes();
    } else {
        vb::Log::Info("INIT TEST 5");
        // Goes on once the run has ended either way; a run that ended before this start-up (a restart
        // after a failed fetch) answers at once.
        _remoteConfigSubscription = Murrow_RC::WhenRunEnded(this, [this](bool) {
            _remoteConfigSubscription = 0;
            LoadingScenes();
        });
    }
}

void LoadingController::LoadingScenes() {
    // Nothing below clears the flag, so a second call on the same controller does nothing,
    // whichever path of Start it came from.
    if (_chainStarted) return;
    _chainStarted = true;
    vb::Log::Info("INIT TEST 7");
    // MainSceneLoad has to come first because it fetches the game and level controllers that
    // LoadWormholeScene and InitiateLevelController need. The online wait stands before
    // PostTryEnableOnlineMode, which looks at whether online mode is on, and the level starts
    // last, when the player's items have been granted.
    vb::RoutineChain(this)
        .Then([this] { return MainSceneLoad(); })
        .Then([this] { return Need(_uiLoadingController.get(), "UILoadingController").LoadScenes(); })
        .Then([this] { return LoadWormholeScene(); })
        .Then([this] { return AllScenesLoadedDelay(); })
        .Then([this] { return WaitForOnlineMode(); })
        .Then([this] { return PostTryEnableOnlineMode(); })
        .Then([this] { return InitiateLevelController(); })
        .OnError([this](std::exception_ptr error) {
            std::string text = "LoadMainScene Error In Coroutine = " + vb::ExceptionText(error);
            vb::Log::Error(text);
            GameAnalytics::NewErrorEvent(GAErrorSeverity::Critical, text);
            // Called after an error as well, so the loading screen does not stay up for good. If
            // the failure left no GameController, LoadingCompleteRoutine throws in turn and the
            // second chain's own OnError hides the screen.
            LoadingComplete();
        })
        .OnComplete([this] { LoadingComplete(); })
        .Run();
}

vb::Routine LoadingController::MainSceneLoad() {
    vb::Log::Info("LOADING MAIN SCENE...");
    _isLoading = true;
    co_await vb::WaitForNextFrame();
    co_await vb::WaitForNextFrame();

    // Both loads are requested before either result is checked, so they run side by side. A null
    // result fails the step.
    auto mainLoad = vb::SceneManager::LoadSceneAsync(cMainSceneName);
    auto audioLoad = vb::SceneManager::LoadSceneAsync(cAudioSceneName);
    if (!mainLoad) throw std::runtime_error(std::string("Scene '") + cMainSceneName + "' cannot be loaded");
    if (!audioLoad) throw std::runtime_error(std::string("Scene '") + cAudioSceneName + "' cannot be loaded");
    // Both: the main scene's services reach into the audio scene as soon as they are initialised.
    while (!mainLoad->isDone() || !audioLoad->isDone()) {
        // Scene progress is stretched so that 0.9 counts as full: 0.45 gives 0.5, and 1.0 would
        // give 1.11 but is capped at 1. The audio scene is not counted, so this value can stand at
        // 1 while the loop still waits for it.
        _mainSceneProgress = std::min(1.0f, mainLoad->progress() / 0.9f);
        co_await vb::WaitForNextFrame();
    }
    _mainSceneProgress = 1;

    vb::Log::Info("LOADING MAIN SCENE 1...");
    // The mediation module's real status: it completes when its SDK answers (or its watchdog fires).
    co_await vb::WaitUntil([] { return Brightloop::BLMax::Status() == Brightloop::InitializationStatus::COMPLETED; });

    vb::Log::Info("LOADING MAIN SCENE 2...");
    // Looked up after the load rather than in Start: a service registers when its component wakes,
    // as this controller does in Awake, so one that lives in the main scene cannot be found
    // earlier.
    _gameController = Service<GameController>::Get();
    _levelController = Service<LevelController>::Get();
    _iconRenderQueue = Service<IconRenderQueue>::Get();
    CampaignService& campaigns = Need(_campaignService.get(), "CampaignService");
    campaigns.Init();
    // Kept ahead of the progress check below, so that the choice between tutorial and main
    // campaign is made after any migration.
    if (!vb::StoredSettings::HasKey(CampaignService::cMigratedToEntityDataKey)) campaigns.MigrateLevelToEntityData();
    vb::Log::Info("LOADING MAIN SCENE 3...");

    CampaignsConfig& campaignsConfig = Need(_campaignsConfig, "CampaignsConfig");
    // A player who has not completed the tutorial campaign is sent back to it at start-up. The
    // active campaign is set here, well before InitiateLevelController starts the level
    // controller.
    bool tutorialDone = campaigns.GetCampaignProgress(campaignsConfig.TutorialCampaign).Completed;
    Need(_levelController.get(), "LevelController")
        .SetActiveCampaign(tutorialDone ? campaignsConfig.MainCampaign : campaignsConfig.TutorialCampaign);

    Need(_gameController.get(), "GameController").Init();
    vb::Log::Info("LOADING MAIN SCENE 4...");
    _graphicsController = Service<GraphicsController>::Get();
    co_await Need(_graphicsController.get(), "GraphicsController").DetectGraphicsLevel();

    vb::Log::Info("LOADING MAIN SCENE 5...");
    while (Need(_iconRenderQueue.get(), "IconRenderQueue").IsRendering()) co_await vb::WaitForNextFrame();
}

vb::Routine LoadingController::LoadWormholeScene() {
    vb::Log::Info(std::string("Loading wormhole scene '") + cWormholeSceneName + "'");
    // The count before the load is the index the new scene is expected to take: with three scenes
    // at 0 to 2 it lands at 3. If another scene got that place, the name check further down falls
    // back to a lookup by name.
    int sceneIndex = vb::SceneManager::sceneCount();
    // Unlike the main and audio scenes, a missing wormhole scene is logged and the step ends
    // normally, so the game still starts, without a wormhole.
    if (!vb::SceneManager::CanLoad(cWormholeSceneName)) {
        vb::Log::Error(std::string("No scene with the name '") + cWormholeSceneName +
                       "' exists, have you added it to the build settings?");
        co_return;
    }
    auto load = vb::SceneManager::LoadSceneAsync(cWormholeSceneName);
    while (load && !load->isDone()) co_await vb::WaitForNextFrame();

    vb::Scene* scene = vb::SceneManager::GetSceneAt(sceneIndex);
    if (!scene || scene->name() != cWormholeSceneName) scene = vb::SceneManager::GetSceneByName(cWormholeSceneName);
    // Only the root objects of the scene are searched, and the first match wins; a Wormhole placed
    // on a child object would not be found.
    Wormhole* wormhole = nullptr;
    if (scene)
        for (vb::GameObject* root : scene->GetRootGameObjects())
            if ((wormhole = root->GetComponent<Wormhole>())) break;
    if (wormhole)
        Need(_gameController.get(), "GameController").SetWormhole(wormhole);
    else
        vb::Log::Error(std::string("No wormhole found in scene ") + (scene ? scene->name() : cWormholeSceneName));
}

vb::Routine LoadingController::AllScenesLoadedDelay() {
    // Set before the five frames have passed, so the flag turns true earlier than the next step
    // begins.
    _allScenesLoaded = true;
    co_await vb::WaitFrames(5);
}

vb::Routine LoadingController::WaitForOnlineMode() {
    // Offline (no server address) nothing is on the way. Online, the player's records should come
    // from the server before play begins, but a slow server must not hold the game for ever.
    auto* network = Service<NetworkService>::Get();
    if (!network || network->serverAddress().empty()) co_return;
    // Measured in unscaled time, so a slowed or stopped game clock cannot stretch the wait.
    const float deadline = vb::Time::unscaledTime() + cOnlineWaitSeconds;
    while (network->EnablingOnlineMode() && vb::Time::unscaledTime() < deadline) {
        co_await vb::WaitForNextFrame();
        // Looked up again after every frame, since the service may have gone while this routine
        // was suspended; without it there is nothing left to wait for.
        network = Service<NetworkService>::Get();
        if (!network) co_return;
    }
    // The loop ends either when connecting is over or at the deadline, so the state is asked once
    // more to warn about the second case only.
    if (network->EnablingOnlineMode()) vb::Log::Warning("Online mode was not on within 15 s; playing on while it connects");
}

vb::Routine LoadingController::PostTryEnableOnlineMode() {
    // Asked afresh because the wait before this step also ends when offline or timed out; in those
    // cases the unseen counts are left alone.
    if (auto* network = Service<NetworkService>::Get(); network && network->InOnlineMode())
        if (auto* seen = Service<SeenService>::Get()) seen->CalculateAllUnseen();
    Need(_monetizationService.get(), "MonetizationService").Init();
    co_await vb::WaitForNextFrame();
    // With the feature off, the daily rewards service is not asked for at all, so its absence
    // fails the step only when the feature is on.
    if (TitleDataService::PellowTitleData().Features.DailyRewardsEnabled)
        co_await Need(_dailyRewardsService.get(), "DailyRewardsService").InitDailyRewards();
    ProfileService& profile = Need(_profileService.get(), "ProfileService");
    co_await Need(profile.ClientPlayerInfo(), "ClientPlayerInfo").ClientInventory().GrantDefaultItems();
    // Start did this lookup before the main scene was loaded and may have found nothing, so it is
    // repeated before the player controller is required.
    _playerController = Service<PlayerController>::Get();
    Need(_playerController.get(), "PlayerController").PostTryEnableOnlineMode();
}

vb::Routine LoadingController::InitiateLevelController() {
    LevelController& levels = Need(_levelController.get(), "LevelController");
    levels.Initiate();
    // The pointer is tested on each pass because the level controller may disappear between
    // frames; the wait then ends instead of reading through null.
    while (_levelController && _levelController->IsLoading()) {
        _mapSceneProgress = _levelController->LoadingProgress();
        co_await vb::WaitForNextFrame();
    }
    _mapSceneProgress = 1;
}

void LoadingController::LoadingComplete() {
    // Hiding the screen, clearing the flag and logging the end happen on both outcomes. The
    // account popups and the jump to the level belong to success alone, and the popups come after
    // the screen is hidden so that it does not cover them.
    vb::RoutineChain(this)
        .Then([this] { return LoadingCompleteRoutine(); })
        .OnComplete([this] {
            HideLoadingScreen();
            _isLoading = false;
            switch (_reloadReason) {
                case ReloadGameReason::DeletedAccount: ShowDeletedAccountMessagePopup(); break;
                case ReloadGameReason::RecoveredAccount: ShowRecoveryMessagePopup(); break;
                default: break;
            }
            LoadingEnded();
            if (_gameController) _gameController->SkipRightToLevel();
        })
        .OnError([this](std::exception_ptr error) {
            HideLoadingScreen();
            _isLoading = false;
            vb::Log::Error("LoadUI() Error In Coroutine = " + vb::ExceptionText(error));
            LoadingEnded();
        })
        .Run();
}

vb::Routine LoadingController::LoadingCompleteRoutine() {
    co_await vb::WaitForNextFrame();
    // Cleared a frame before OnResetGame is raised, so handlers of that event already see loading
    // as finished.
    _isLoading = false;
    co_await vb::WaitForNextFrame();
    Need(_gameController.get(), "GameController").OnResetGame.Invoke();
    // Subscribing this late keeps the first level load, which InitiateLevelController has waited
    // for, from triggering the handlers. They serve the map changes that follow.
    if (_levelController) {
        _levelLoadStartSubscription = _levelController->OnLoadStart.Subscribe(this, [this] { OnLevelControllerLoadStart(); });
        _levelLoadEndSubscription = _levelController->OnLoadEnd.Subscribe(this, [this] { OnLevelControllerLoadEnd(); });
    }
    // The analytics service comes last because its absence throws: by then the reset has been
    // raised and the level events are subscribed.
    AnalyticsService& analytics = Need(_analyticsService.get(), "AnalyticsService");
    analytics.Init();
    analytics.TrackLoadEnd(vb::Time::time() - _loadStartTime);
}

void LoadingController::LoadingEnded() {
    // The fixed text takes 55 of the 96 bytes, and snprintf cuts a longer line short rather than
    // writing past the buffer.
    char line[96];
    std::snprintf(line, sizeof line, "[LoadingController] Loading ended after %.3f s of game time",
                  vb::Time::time() - _loadStartTime);
    vb::Log::Info(line);
}

float LoadingController::LoadingProgress() const {
    // Three equal shares: main scene 1, screens 0.5 and map 0 give 0.5. The wormhole scene and the
    // online wait have no share, so the value rests at about 0.67 during them, until the map
    // begins to load.
    float ui = _uiLoadingController ? _uiLoadingController->UISceneProgress() : 0.0f;
    return (_mapSceneProgress + _mainSceneProgress + ui) / 3.0f;
}

void LoadingController::ShowLoadingScreen() {
    if (_loadingScreenViewModel) _loadingScreenViewModel->gameObject()->SetActive(true);
}

void LoadingController::HideLoadingScreen() {
    if (!_loadingScreenViewModel) return;
    // The eased bar lags the progress: show it full before it goes.
    _loadingScreenViewModel->ShowLoadingComplete();
    _loadingScreenViewModel->gameObject()->SetActive(false);
}

void LoadingController::ShowRecoveryMessagePopup() {
    _uiService = Service<UIService>::Get();
    if (_uiService)
        _uiService->ShowConfirmationPopup(vb::Localization::Get("success"), vb::Localization::Get("account-recovered"));
}

void LoadingController::ShowDeletedAccountMessagePopup() {
    _uiService = Service<UIService>::Get();
    if (_uiService)
        _uiService->ShowConfirmationPopup(vb::Localization::Get("success"),
                                          vb::Localization::Get("new-account-created"));
}

void LoadingController::OnLevelControllerLoadStart() {
    if (!_playerController) _playerController = Service<PlayerController>::Get();
    // A map change made inside the wormhole happens behind its tunnel and fade: no loading screen.
    // The restart that ends the map end puts the figure back at a start before the new map loads, so
    // the wormhole's own state (active until the new level's reset) counts as well.
    Character* figure = _playerController ? _playerController->Character() : nullptr;
    if (figure && figure->IsInWormhole()) return;
    GameController* game = Service<GameController>::Get();
    if (game && game->Wormhole() && game->Wormhole()->WormholeActive()) return;
    ShowLoadingScreen();
}

// Also runs after a load that showed no screen, such as a map change inside the wormhole; the
// screen is then simply switched off again.
void LoadingController::OnLevelControllerLoadEnd() { HideLoadingScreen(); }

vb::Routine LoadingController::LoadPinataScene() {
    // Once is enough: the pinata scene stays loaded, switched off between openings.
    if (vb::SceneManager::GetSceneByName("PinataEnviromentScene")) co_return;
    // A null load skips the loop, so the routine ends without an error even when the scene could
    // not be loaded. A caller that needs the scene has to look it up.
    auto load = vb::SceneManager::LoadSceneAsync("PinataEnviromentScene");
    while (load && !load->isDone()) co_await vb::WaitForNextFrame();
}

vb::Routine LoadingController::LoadEquipmentRTScene() {
    // Once is enough: the preview scene stays loaded.
    if (vb::SceneManager::GetSceneByName("EquipmentRTScene")) co_return;
    auto load = vb::SceneManager::LoadSceneAsync("EquipmentRTScene");
    while (load && !load->isDone()) co_await vb::WaitForNextFrame();
}

vb::Routine LoadingController::LoadAvatarGenerator() {
    const std::string sceneName = "AvatarGenerator";
    auto load = vb::SceneManager::LoadSceneAsync(sceneName);
    while (load && !load->isDone()) co_await vb::WaitForNextFrame();
    vb::Scene* scene = vb::SceneManager::GetSceneByName(sceneName);
    vb::Ref<vb::GameObject> kept;
    if (scene)
        for (vb::GameObject* root : scene->GetRootGameObjects())
            if (root->GetComponent<AvatarGenerator>()) {
                kept = root;
                break;
            }
    if (!kept) {
        vb::Log::Error("No AvatarGenerator found in scene " + sceneName);
        // Without a generator the scene is of no use, so it is unloaded again; nothing depends on
        // that, so the routine does not wait for it.
        if (scene) vb::SceneManager::UnloadSceneAsync(sceneName);
        co_return;
    }
    // Out of the scene while it unloads: under the game controller, or kept across unloads without one.
    GameController* game = Service<GameController>::Get();
    if (game)
        kept->transform()->SetParent(game->transform(), true);
    else
        vb::SceneManager::MoveGameObjectToScene(kept.get(), vb::SceneManager::dontDestroyOnLoadScene());
    auto unload = vb::SceneManager::UnloadSceneAsync(sceneName);
    while (unload && !unload->isDone()) co_await vb::WaitForNextFrame();
    // Only an object parked under the game controller has to be detached again. One that was moved
    // to the scene kept across unloads stays there.
    if (kept && game) kept->transform()->SetParent(nullptr, true);
}

void LoadingController::OnConsentApplied() { vb::Log::Info("[LoadingController] LumetGameManager Initialized and ready"); }

void LoadingController::UnloadAllScenesAndRestart(ReloadGameReason reason) {
    vb::StartRoutine(this, UnloadAllAndRestart(reason));
}

vb::Routine LoadingController::UnloadAllAndRestart(ReloadGameReason reason) {
    // Listed before the restart scene is loaded, so that scene is not among those unloaded at the
    // end.
    for (vb::Scene* scene : vb::SceneManager::loadedScenes()) allScenes.push_back(scene->name());
    auto load = vb::SceneManager::LoadSceneAsync(cRestartSceneName);
    // If the restart scene cannot be loaded, the routine stops before anything is unloaded and the
    // current scenes stay as they are.
    if (!load) co_return;
    while (!load->isDone()) co_await vb::WaitForNextFrame();
    while (!Service<RestartSceneService>::Exists()) co_await vb::WaitForNextFrame();
    _restartSceneManager = Service<RestartSceneService>::Get();
    // The reason is handed to the restart scene's service because this controller, with its
    // members, goes away with the loading scene.
    _restartSceneManager->SetReloadGameReason(reason);
    if (!_monetizationService) _monetizationService = Service<MonetizationService>::Get();
    if (_monetizationService && _monetizationService->BannerAdDisplayed()) _monetizationService->HideBannerAd();
    // Unloading the loading scene destroys this controller; the unloads are queued before that.
    for (const std::string& name : allScenes) vb::SceneManager::UnloadSceneAsync(name);
}

}  // namespace Pellow
