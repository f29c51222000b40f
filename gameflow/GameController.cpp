#include "gameflow/GameController.h"

#include "ui/menu/MainTabMenu.h"

#include <algorithm>
#include <charconv>

#include "character/Character.h"
#include "character/CharacterFlipCounter.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/Application.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/storage/StoredSettings.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "hosted/HostedAnalytics.h"
#include "foundation/audio/SoundController.h"
#include "foundation/config/CampaignLevelsConfig.h"
#include "foundation/config/CampaignsConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/MapConfig.h"
#include "foundation/loading/LoadingController.h"
#include "foundation/loading/LoadingScreenViewModel.h"
#include "foundation/services/Service.h"
#include "foundation/storage/DataStore.h"
#include "foundation/time/TimeService.h"
#include "gameflow/CampaignService.h"
#include "gameflow/Level.h"
#include "gameflow/LevelBonusOffer.h"
#include "gameflow/LevelController.h"
#include "gameflow/developer/SROptions.h"
#include "gameflow/Map.h"
#include "gameflow/PlayerController.h"
#include "gameflow/Wormhole.h"
#include "liveops/AnalyticsService.h"
#include "liveops/MonetizationService.h"
#include "online/backend/NetworkService.h"
#include "gameflow/LevelTarget.h"
#include "mechanics/Boombox.h"
#include "mechanics/LevelCannon.h"
#include "mechanics/PlayRandom.h"
#include "mechanics/PlayerStart.h"
#include "rendering/RenderTextureService.h"
#include "rendering/cameras/MainCameraController.h"
#include "ui/UIService.h"
#include "engine/ui/Canvas.h"
#include "ui/ViewStack.h"
#include "ui/screens/BonusViewModel.h"
#include "ui/screens/FailedViewModel.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/LevelCompleteViewModel.h"
#include "ui/screens/TutorialViewModel.h"

namespace Pellow {

namespace {
// How long a recovery from a map that did not load waits at most for the start-up to end (10 s).
constexpr int cLoadFailureWaitFrames = 600;

// The random numbers a level's first attempt draws from (shards, sparks, forces), the same on every visit
// of the level: FNV-1a of its key.
uint32_t LevelSeed(const std::string& key) {
    uint32_t h = 2166136261u;
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    return h;
}
}  // namespace

VB_COMPONENT(GameController);

using ServiceLocator::Service;

namespace {

// The screen of that type in the view stack, without complaint when the stack has none: the game
// plays on (headless, or before the interface scenes are in) without its screens.
template <class T> T* FindScreen(UIService* ui) {
    if (!ui || !ui->ViewStack()) return nullptr;
    for (ViewModel* vm : ui->ViewStack()->viewModels())
        if (auto* screen = dynamic_cast<T*>(vm)) return screen;
    return nullptr;
}

template <class T> void ShowOnTop(UIService* ui) {
    if (!FindScreen<T>(ui)) return;
    if (T* screen = ui->ViewStack()->GetViewModelAndPushToTop<T>()) screen->Show();
}

template <class T> void HideIfActive(UIService* ui) {
    if (T* screen = FindScreen<T>(ui); screen && screen->gameObject()->activeInHierarchy()) screen->Hide();
}

}  // namespace

void GameController::Awake() {
    BindDeveloperLevelBox();
    Service<GameController>::Register(this);
    // The game runs at 60 frames a second, and the screen never dims or sleeps while it runs.
    vb::Application::SetTargetFrameRate(cTargetFrameRate);
    vb::Application::SetNeverSleep(true);
    // The lean-to-jump cohort gets a game configuration of its own; the registry picks it.
    _gameConfig = ConfigFinder::Instance()->GameConfig();
}

void GameController::OnDestroy() {
    if (_levelController && _shootSubscription) _levelController->OnShootMilestone.Unsubscribe(_shootSubscription);
    if (_levelController && _loadFailedSubscription) _levelController->OnLoadFailed.Unsubscribe(_loadFailedSubscription);
    if (_campaignService && _bonusOfferSubscription)
        _campaignService->OnBonusOfferRequested.Unsubscribe(_bonusOfferSubscription);
    Service<GameController>::Unregister(this, true);
}

void GameController::OnApplicationPause(bool paused) {
    NetworkService* network = Service<NetworkService>::Get();
    if (!network) return;
    if (paused) {
        network->ForceOfflineMode();
        vb::Log::Info("[GameController] Paused: the network service is offline");
    } else {
        network->TryEnableOnlineMode();
        vb::Log::Info("[GameController] Resumed: the network service tries online mode");
    }
}

// ---- a map that does not load ----

MapConfig* GameController::LevelMap(int level) const {
    if (!_levelController || level < 1) return nullptr;
    return _levelController->MapConfigFromLevel(_levelController->RemappedIndex(level - 1));
}

bool GameController::MapFailed(const MapConfig* map) const {
    return std::find(_failedMaps.begin(), _failedMaps.end(), map) != _failedMaps.end();
}

int GameController::NextPlayableLevel(int from) const {
    CampaignLevelsConfig* campaign = _levelController ? _levelController->ActiveCampaign() : nullptr;
    const int total = _levelController ? _levelController->TotalLevelsInActiveCampaign() : 0;
    if (!campaign || total <= 0) return 0;
    // At most one round of the campaign; a campaign that does not loop ends after its last level.
    for (int level = std::max(from, 1); level < std::max(from, 1) + total; ++level) {
        if (!campaign->IsLoopable && level > total) break;
        MapConfig* map = LevelMap(level);
        if (map && !MapFailed(map)) return level;
    }
    return 0;
}

bool GameController::MoveToNextPlayableLevel() {
    if (!_levelController || !_campaignService) return false;
    CampaignLevelsConfig* campaign = _levelController->ActiveCampaign();
    if (!campaign) return false;
    if (int level = NextPlayableLevel(Level() + 1)) {
        _campaignService->SetActiveCampaignProgress(level);
        return true;
    }
    // A campaign that does not loop (the tutorial) hands over to the main campaign, as after its last
    // level, when the main campaign has a map that loads; nothing changes when it has none.
    CampaignsConfig* all = _campaignService->GetCampaignsConfig();
    CampaignLevelsConfig* main = all ? all->MainCampaign : nullptr;
    if (campaign->IsLoopable || !main || main == campaign) return false;
    _levelController->SetActiveCampaign(main);
    const int level = NextPlayableLevel(Level());
    _levelController->SetActiveCampaign(campaign);
    if (!level) return false;
    _campaignService->SetActiveCampaignProgress(campaign->TotalLevels());
    _campaignService->SetActiveCampaignAsComplete();
    _levelController->SetActiveCampaign(main);
    _campaignService->SetActiveCampaignProgress(level);
    return true;
}

void GameController::OnMapLoadFailed(const std::string& why) {
    // The level controller has logged why; one recovery runs at a time, and the one under way takes
    // the newest failure into account when it runs.
    vb::Log::Info("[GameController] A map load failed (" + why + ")");
    if (_loadFailureRecovery && vb::IsRunning(_loadFailureRecovery)) return;
    _loadFailureRecovery = vb::StartRoutine(this, GoOnAfterFailedMap());
}

vb::Routine GameController::GoOnAfterFailedMap() {
    FetchServices();
    // Let the switch or the start-up that failed come to its end first.
    co_await vb::WaitForNextFrame();
    while (_levelController && _levelController->IsLoading()) co_await vb::WaitForNextFrame();
    // The start-up ends with its loading screen hidden and play begun in the frame after that.
    for (int frames = 0; frames < cLoadFailureWaitFrames; ++frames) {
        LoadingController* loading = Service<LoadingController>::Get();
        LoadingScreenViewModel* screen = loading ? loading->LoadingScreenViewModel() : nullptr;
        if (!loading || (!loading->IsLoading() && !(screen && screen->gameObject()->activeSelf()))) break;
        co_await vb::WaitForNextFrame();
    }
    co_await vb::WaitForNextFrame();
    FetchServices();
    MapConfig* failed = LevelMap(Level());
    if (failed && !MapFailed(failed)) _failedMaps.push_back(failed);
    const std::string name = failed ? failed->SceneName : std::string("?");

    // Go on at the first level after it whose map has not failed; the progress stays as it was when
    // there is none.
    const bool found = MoveToNextPlayableLevel();
    UIService* ui = _uiService.get();
    if (found) {
        vb::Log::Error("[GameController] The map '" + name + "' could not be loaded: going on with the next map, level " +
                       std::to_string(Level()));
        if (ui) ui->ShowErrorPopup(vb::Localization::Get("error"), vb::Localization::Get("map-load-failed"));
        RestartGame(false);
        co_return;
    }
    _stoppedOnLoadFailure = true;
    vb::Log::Error("[GameController] The map '" + name + "' could not be loaded and no other map can be played: the game stops");
    _isGameInProgress = false;
    HideInGameScreen();
    if (ui) ui->ShowErrorPopup(vb::Localization::Get("error"), vb::Localization::Get("map-load-failed-stop"));
}

void GameController::SetDeveloperLevelBox(vb::InputField* levelNumber, vb::Button* setLevelButton) {
    _levelNumber = levelNumber;
    _setLevelButton = setLevelButton;
    BindDeveloperLevelBox();
}

void GameController::BindDeveloperLevelBox() {
    if (!_setLevelButton) return;
    _setLevelButton->onClick.RemoveAllListeners();
    _setLevelButton->onClick.AddListener([this] {
        if (!_levelNumber) return;
        const std::string& text = _levelNumber->text();
        int level = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
        if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
            _levelNumber->SetText("Error");
            vb::Log::Error("Invalid level number");
            return;
        }
        SetLevelAndRestart(level);
    });
}

void GameController::RestartAtNextLevel() { SetLevelAndRestart(Level() + 1); }

void GameController::RestartAtPreviousLevel() { SetLevelAndRestart(std::max(Level() - 1, 1)); }

void GameController::Serialize(vb::FieldIO& io) {
    io("levelNumber", _levelNumber);
    io("setLevelButton", _setLevelButton);
    io("CameraController", _cameraController);
    io("DirectionalLight", _directionalLight);
    io("GUICamera", _guiCamera);
    io("TargetLevel", _targetLevel);
}

void GameController::FetchServices() {
    if (!_levelController) _levelController = Service<LevelController>::Get();
    if (!_campaignService) _campaignService = Service<CampaignService>::Get();
    if (!_playerController) _playerController = Service<PlayerController>::Get();
    if (!_soundController) _soundController = Service<SoundController>::Get();
    if (!_uiService) _uiService = Service<UIService>::Get();
    if (_levelController && !_shootSubscription)
        _shootSubscription = _levelController->OnShootMilestone.Subscribe(
            this, [this](int level, float time) { OnShootMilestone(level, time); });
    if (_levelController && !_loadFailedSubscription)
        _loadFailedSubscription = _levelController->OnLoadFailed.Subscribe(
            this, [this](const std::string& why) { OnMapLoadFailed(why); });
    if (_campaignService && !_bonusOfferSubscription)
        _bonusOfferSubscription = _campaignService->OnBonusOfferRequested.Subscribe(
            this, [this](const std::string& id) { OnBonusOfferRequested(id); });
}

void GameController::Init() {
    FetchServices();
    // The developer options, once per process, where developer tools are allowed.
    SROptions::OnStartup();
    if (_soundController) _soundController->Init(this);
    if (DataStore* store = Service<DataStore>::Get()) {
        _failsOnLevel = store->GetInt(cFailsOnLevelKey);
        _collectables = store->GetInt(cCollectablesKey);
        _levelAttempts = store->GetInt(cLevelAttemptsKey);
        _totalFails = store->GetInt(cTotalFailsKey);
    }
    if (_levelController && _campaignService)
        if (CampaignLevelsConfig* campaign = _levelController->ActiveCampaign(); campaign && !campaign->IsLoopable)
            _campaignService->UpdateCampaignCompleteStatus();
    LogLevelToConsole();
    _initialised = true;
}

void GameController::LogLevelToConsole() const {
    vb::Log::Info("[Player] Level: " + std::to_string(Level()));
}

// ---- counters ----

namespace {
void Store(const char* key, int value) {
    if (DataStore* store = Service<DataStore>::Get()) store->SetInt(key, value);
}
}  // namespace

void GameController::SetCollectables(int value) {
    _collectables = value;
    Store(cCollectablesKey, value);
}
void GameController::SetFailsOnLevel(int value) {
    _failsOnLevel = value;
    Store(cFailsOnLevelKey, value);
}
void GameController::SetLevelAttempts(int value) {
    _levelAttempts = value;
    Store(cLevelAttemptsKey, value);
}
void GameController::SetTotalFails(int value) {
    _totalFails = value;
    Store(cTotalFailsKey, value);
}

// ---- every frame ----

void GameController::Update() {
    float gravity = _gameConfig ? _gameConfig->Gravity : 9.0f;
    vb::Physics::SetGravity(vb::Vector3(0, -gravity, 0));
    // The time of an attempt ends with its win, so the celebration does not count towards it.
    if (_isGameInProgress && !_isLevelComplete) _timeSpentOnLevel += vb::Time::deltaTime();
    CheckForResting();
}

void GameController::CheckForResting() {
    ::Pellow::Level* level = _isGameInProgress && !_isLevelComplete ? ActiveLevel() : nullptr;
    if (!level || level->LevelMechanicType() == LevelType::TestLevel) {
        _restingCheck.Clear();
        return;
    }
    if (!_restingCheck.Update(_playerController ? _playerController->Character() : nullptr, vb::Time::deltaTime())) return;
    _restingCheck.Clear();
    vb::Log::Info("[GameController] The figure came to rest without a score");
    FailedLevel();
}

// ---- numbering ----

int GameController::Level() const {
    CampaignService* campaigns = _campaignService ? _campaignService.get() : Service<CampaignService>::Get();
    return campaigns ? campaigns->GetActiveCampaignProgress() : -1;
}

int GameController::RealLevel() const {
    int level = Level();
    if (level > 2) return level;
    LevelController* levels = Service<LevelController>::Get();
    if (levels && levels->ActiveCampaign() && levels->ActiveCampaign()->DisplayLevelProgress) return level;
    return 0;
}

int GameController::PlaythroughCount() const {
    LevelController* levels = _levelController ? _levelController.get() : Service<LevelController>::Get();
    return levels ? levels->PlaythroughCount(Level()) : 0;
}

std::string GameController::ActiveLevelKeyAwardStringWithPlaycount() const {
    ::Pellow::Level* level = ActiveLevel();
    std::string key = (level ? level->UniqueLevelKey() : std::string()) + cLevelAwardSuffix;
    int playthrough = PlaythroughCount();
    if (playthrough > 0) key += std::to_string(playthrough);
    return key;
}

float GameController::TimeSinceGameBegin() const { return vb::Time::time() - _timeOfGameBegin; }

::Pellow::Level* GameController::ActiveLevel() const {
    LevelController* levels = _levelController ? _levelController.get() : Service<LevelController>::Get();
    return levels ? levels->ActiveLevel() : nullptr;
}

bool GameController::HasBoombox() const {
    ::Pellow::Level* level = ActiveLevel();
    return level && level->Boombox();
}

bool GameController::BoomboxFadesOnJump() const {
    ::Pellow::Level* level = ActiveLevel();
    return level && level->Boombox() && level->Boombox()->DoFadeOnJump();
}

void GameController::SetBoomboxBooming(bool on) {
    if (::Pellow::Level* level = ActiveLevel(); level && level->Boombox()) level->Boombox()->DoBooming(on);
}

int GameController::RegisteredFlips() const {
    Character* figure = _playerController ? _playerController->Character() : nullptr;
    CharacterFlipCounter* counter = figure ? figure->FlipCounter() : nullptr;
    return counter ? counter->Flips() : 0;
}

// ---- the attempt ----

void GameController::SkipRightToLevel() {
    vb::Log::Info("[GameController] Skipping right to the level");
    // As every restart does: the wormhole is put away before a level is played, so that the first
    // level after start-up has the same world as when it is reached from another level.
    FetchServices();
    if (::Pellow::Wormhole* wormhole = _wormhole.get()) wormhole->gameObject()->SetActive(false);
    BeginGame();
}

void GameController::ShowInGameScreen() { ShowOnTop<InGameViewModel>(_uiService.get()); }

void GameController::HideInGameScreen() { HideIfActive<InGameViewModel>(_uiService.get()); }

void GameController::BeginGame() {
    FetchServices();
    StartAttempt();
    ::Pellow::Level* level = ActiveLevel();
    if (!level || !level->IsBonusOffer()) ShowInGameScreen();
    if (_uiService)
        if (MainTabMenu* bar = _uiService->MainTabMenu()) bar->Hide();
    _isGameInProgress = true;
    _isLevelWon = false;
    _isLevelComplete = false;
    _timeOfGameBegin = vb::Time::time();
    AnalyticsService::TrackLevelBegin();
    OnGameBegin.Invoke();
    if (auto* monetization = Service<MonetizationService>::Get()) monetization->ShowBannerAd("Begin Game");
}

void GameController::SetGameInProgress(bool inProgress) {
    // The offer level's attempt is begun by the bonus screen, which sets play going directly.
    if (inProgress && !_isGameInProgress) {
        FetchServices();
        StartAttempt();
    }
    _isGameInProgress = inProgress;
}

void GameController::StartAttempt() {
    _lastAttemptStartedLevel = NextAttemptStartsLevel();
    ++_attemptsBegun;
    _frameOfGameBegin = vb::Time::frameCount();
    if (!_lastAttemptStartedLevel) return;
    // A level's first attempt starts from the same state whatever was played before it: the figure
    // is put at the start afresh now, not when the level came up (a level that took longer to come up,
    // or a screen shown over it, would have let its idle run on), the physics steps start afresh from
    // this frame, and the world goes back to its canonical order. Its retries go on from there, so
    // that attempt n of a level is the same whatever came before the level. The random numbers start
    // afresh from the level's own seed, the engine's and the stream play draws from.
    ResetCharacterToLevelStart();
    vb::Time::RestartFixedSteps();
    _timeOfLevelStart = vb::Time::exactTime();
    ::Pellow::Level* level = ActiveLevel();
    // The wormhole stands in the world only on a map's last level, whose entrance shows its tunnel:
    // a map that loaded (its last level's entrance calling it up) or an offer before must not leave it
    // standing, as its colliders reorder the contacts the figure meets.
    if (::Pellow::Wormhole* wormhole = _wormhole.get()) wormhole->gameObject()->SetActive(level && level->EndsInWormhole());
    _canonicalLevelKey = level ? level->UniqueLevelKey() : std::string();
    _canonicalLevel = Level();
    vb::Random::InitState(LevelSeed(_canonicalLevelKey));
    PlayRandom::Start(LevelSeed(_canonicalLevelKey));
    // Scenery launchers fire on their own clock from when the map came up; their shots' contacts
    // with the ground, met at other steps, change the order the figure's own contacts are solved in.
    for (LevelCannon* cannon : vb::GameObject::FindObjectsOfType<LevelCannon>())
        if (cannon->isActiveAndEnabled()) cannon->RestartFiring();
    vb::PhysicsWorld::Get().RestoreCanonicalOrderBeforeNextStep();
}

bool GameController::NextAttemptStartsLevel() const {
    ::Pellow::Level* level = ActiveLevel();
    return (level ? level->UniqueLevelKey() : std::string()) != _canonicalLevelKey || Level() != _canonicalLevel;
}

void GameController::LevelComplete() {
    if (!_isGameInProgress || _isLevelComplete) return;
    _isLevelWon = true;
    _isLevelComplete = true;
    AnalyticsService::TrackLevelFinished();
    _failsOnLevel = 0;
    _timeSpentOnLevel = 0;
    _completionRoutine = vb::StartRoutine(this, LevelCompleteRoutine());
}

vb::Routine GameController::LevelCompleteRoutine() {
    co_await vb::WaitForSeconds(cWinThemeDelay);
    vb::Log::Info("[GameController] Playing the win theme");
    if (_soundController) _soundController->PlayWinTheme();
    float delay = (_gameConfig ? _gameConfig->LevelCompleteUIDelay : 3.0f) - cWinThemeDelay;
    if (delay > 0) co_await vb::WaitForSeconds(delay);
    HideInGameScreen();
    ShowOnTop<LevelCompleteViewModel>(_uiService.get());
    vb::Log::Info("Show level complete view");
}

void GameController::FailedLevel() {
    vb::Log::Info("Failed level");
    if (!_isGameInProgress || _isLevelComplete) return;
    ::Pellow::Level* level = ActiveLevel();
    if (level && level->LevelMechanicType() == LevelType::TestLevel) return;
    _isGameInProgress = false;
    _isLevelWon = false;
    ++_totalFails;
    _completionRoutine = vb::StartRoutine(this, FailedLevelRoutine());
    AnalyticsService::TrackLevelFailed();
}

vb::Routine GameController::FailedLevelRoutine() {
    co_await vb::WaitForSeconds(cFailedScreenDelay);
    HideInGameScreen();
    ShowOnTop<FailedViewModel>(_uiService.get());
}

void GameController::CheckIfNewHighScore() {
    const std::string key = ActiveLevelKeyAwardStringWithPlaycount();
    int flips = std::max(RegisteredFlips(), 0);
    if (vb::StoredSettings::HasKey(key)) {
        if (vb::StoredSettings::GetInt(key) < flips) {
            _isNewHighScore = true;
            vb::StoredSettings::SetInt(key, flips);
        }
    } else {
        vb::StoredSettings::SetInt(key, flips);
        _isNewHighScore = true;
    }
    if (::Pellow::Level* level = ActiveLevel(); level && level->BonusWon()) {
        vb::StoredSettings::SetInt(level->UniqueLevelKey() + cBonusAwardSuffix, 1);
        _isNewHighScore = true;
    }
}

// ---- between attempts ----

void GameController::ContinueNextLevel(bool showMenu) {
    FetchServices();
    if (_levelController && _levelController->OverrideMap()) {
        // Going on from the offer level: it is played outside the campaign, so it neither counts as a
        // level of the campaign nor comes round again. The campaign's current level is next (the bonus
        // campaign's first one when the offer was taken), and the offer map is put away.
        AnalyticsService::TrackLevelComplete();
        _levelController->ClearOverrides();
        if (::Pellow::Wormhole* wormhole = _wormhole.get())
            if (Map* offer = wormhole->WormholeOfferMap()) offer->gameObject()->SetActive(false);
        ResetCamera();
        RestartGame(showMenu);
        return;
    }
    if (_levelController) {
        // Continuing past a map's last level: the next level's index (the current 1-based level) is the
        // first index after the map just played.
        Map* map = _levelController->ActiveMap();
        MapConfig* config = map ? map->MapConfig() : nullptr;
        int total = _levelController->TotalLevelsInActiveCampaign();
        if (config && total > 0) {
            int next = _levelController->IndexedLevel(Level(), total) % total;
            int end = (_levelController->MapFirstLevelIndex(config) + _levelController->LevelsInMap(config)) % total;
            if (next == end) {
                AnalyticsService::TrackZoneComplete(*config);
                // The map is done: its portals' textures go, and the next map's portals fetch anew.
                if (RenderTextureService* pool = Service<RenderTextureService>::Get())
                    pool->DeleteAllNonConstantRenderTextures(true);
            }
        }
    }
    AnalyticsService::TrackLevelComplete();
    LogLevelToConsole();
    LevelCompleteFinal();
    ResetCamera();
    RestartGame(showMenu);
}

void GameController::LevelCompleteFinal() {
    FetchServices();
    if (!_campaignService) return;
    _campaignService->SetActiveCampaignProgress(Level() + 1);
    CampaignLevelsConfig* campaign = _levelController ? _levelController->ActiveCampaign() : nullptr;
    if (!campaign || campaign->IsLoopable) return;
    _campaignService->UpdateCampaignCompleteStatus();
    if (_campaignService->GetCampaignProgress(campaign).Completed)
        if (CampaignsConfig* campaigns = _campaignService->GetCampaignsConfig())
            _levelController->SetActiveCampaign(campaigns->MainCampaign);
}

void GameController::RestartGame(bool showMenu) {
    FetchServices();
    if (::Pellow::Wormhole* wormhole = _wormhole.get()) wormhole->gameObject()->SetActive(false);
    UIService* ui = _uiService.get();
    HideIfActive<TutorialViewModel>(ui);
    HideIfActive<LevelCompleteViewModel>(ui);
    HideIfActive<FailedViewModel>(ui);
    HideIfActive<BonusViewModel>(ui);
    // A pending screen of the attempt just ended must not open over the next one.
    if (_completionRoutine) vb::StopRoutine(_completionRoutine);
    _completionRoutine = {};
    bool overrideLevel = _levelController && _levelController->OverrideMap();
    vb::StartRoutine(this, LevelSwitch(overrideLevel, showMenu));
    ResetCharacterToLevelStart();
    _isLevelWon = false;
    _isLevelComplete = false;
    _isGameInProgress = false;
    _isNewHighScore = false;
    if (_soundController) _soundController->Reset();
    if (auto* time = Service<TimeService>::Get()) time->Reset();
    if (showMenu) {
        HideInGameScreen();
        if (ui)
            if (MainTabMenu* bar = ui->MainTabMenu()) bar->Show();
    }
    ResetCamera();
}

vb::Routine GameController::LevelSwitch(bool overrideLevel, bool showMenu) {
    if (_levelController) {
        if (overrideLevel)
            co_await _levelController->SetActiveLevelOverride();
        else
            co_await _levelController->SetActiveLevel();
    }
    // The player controller puts the figure at the new level's start on this event.
    OnResetGame.Invoke();
    // The reset also takes the tab bar back to its default tab and shows it; a restart without the
    // menu keeps it hidden, also on the offer level, whose attempt the bonus screen begins later.
    if (!showMenu && _uiService)
        if (MainTabMenu* bar = _uiService->MainTabMenu()) bar->Hide();
    if (_uiService) _uiService->TransitionOut();
    // On an override level the bonus screen starts play; a test level has none and starts at once.
    ::Pellow::Level* active = ActiveLevel();
    const bool testLevel = active && active->LevelMechanicType() == LevelType::TestLevel;
    if ((!overrideLevel || testLevel) && !showMenu) BeginGame();
    ResetCamera();
}

void GameController::SetLevelAndRestart(int level) {
    FetchServices();
    if (_levelController) _levelController->ClearOverrides();
    _isGameInProgress = false;
    SetLevel(level);
    RestartGame(false);
}

void GameController::SetLevel(int level) {
    FetchServices();
    if (_campaignService) _campaignService->SetActiveCampaignProgress(level);
}

void GameController::LoadLevelOverrideAndRestart(Map* map, ::Pellow::Level* level, bool showMenu) {
    FetchServices();
    if (_levelController) _levelController->LoadLevelOverride(map, level);
    RestartGame(showMenu);
}

void GameController::LoadMapAndRestart(MapConfig* map) {
    FetchServices();
    if (!_levelController) return;
    vb::StartRoutine(this, [](GameController* self, LevelController* levels, MapConfig* config) -> vb::Routine {
        co_await levels->LoadNewMapRoutine(config);
        self->RestartGame(false);
    }(this, _levelController.get(), map));
}

void GameController::ContinueToLevelDebug(int level) {
    SetLevel(level - 1);
    ContinueNextLevel(false);
}

void GameController::ChangePlayer() {
    FetchServices();
    if (!_playerController || !_playerController->Character() || !_levelController || !ActiveLevel()) return;
    auto* time = Service<TimeService>::Get();
    if (!time) return;
    ResetCharacterToLevelStart();
    time->Reset();
}

void GameController::ResetCharacterToLevelStart() const {
    Character* figure = _playerController ? _playerController->Character() : nullptr;
    ::Pellow::Level* level = ActiveLevel();
    if (!figure || !level) return;
    figure->SetLevel(level->Rules());
    ::Pellow::PlayerStart* start = level->PlayerStart();
    figure->Reset(start ? start->transform() : nullptr, NextAttemptStartsLevel());
}

void GameController::ResetCamera() const {
    if (MainCameraController* camera = _cameraController.get()) camera->Reset();
}

MainCameraController* GameController::CameraController() const { return _cameraController.get(); }

vb::Camera* GameController::GUICamera() const {
    if (_guiCamera) return _guiCamera.get();
    // Unless set, the camera of the interface root's canvas (none when it draws over the screen).
    auto* ui = ServiceLocator::Service<UIService>::Get();
    vb::Canvas* canvas = ui ? ui->Canvas() : nullptr;
    return canvas && canvas->renderMode() == vb::Canvas::RenderMode::ScreenSpaceCamera ? canvas->worldCamera() : nullptr;
}

void GameController::SetCameraController(MainCameraController* controller) { _cameraController = controller; }

void GameController::OnShootMilestone(int level, float levelTime) {
    AnalyticsService::Track("Shoot", {{std::to_string(level), levelTime}});
    vb::hosted::HostedAnalytics::Instance().LogEvent("Shoot", {{std::to_string(level), static_cast<double>(levelTime)}});
}

void GameController::OnBonusOfferRequested(const std::string& bonusCampaignID) {
    AnalyticsService::TrackBonusLevelOffered(bonusCampaignID);
    // The offer map lives in the wormhole's scene; its level with the bonus offer is played.
    Map* offerMap = nullptr;
    ::Pellow::Level* offerLevel = nullptr;
    if (::Pellow::Wormhole* wormhole = _wormhole.get(); wormhole && wormhole->gameObject()->scene())
        for (vb::GameObject* root : wormhole->gameObject()->scene()->GetRootGameObjects())
            if (Map* map = root->GetComponentInChildren<Map>(true)) {
                offerMap = map;
                for (::Pellow::Level* level : map->gameObject()->GetComponentsInChildren<::Pellow::Level>(true))
                    if (!offerLevel || level->GetComponent<LevelBonusOffer>()) offerLevel = level;
                break;
            }
    if (!offerLevel) vb::Log::Error("[GameController] No bonus-offer level found beside the wormhole");
    auto play = [this, map = vb::Ref<Map>(offerMap), level = vb::Ref<::Pellow::Level>(offerLevel)] {
        LoadLevelOverrideAndRestart(map.get(), level.get(), false);
    };
    if (_uiService)
        _uiService->TransitionIn(TransitionType::Screen, play);
    else
        play();
}

// ---- what the sound controller reads ----

namespace {
Character* Figure(const PlayerController* player) { return player ? player->Character() : nullptr; }
vb::Rigidbody* Pelvis(const PlayerController* player) {
    Character* figure = Figure(player);
    HumanoidOutfit* rig = figure ? figure->Rig() : nullptr;
    return rig ? rig->RagdollPelvis() : nullptr;
}
}  // namespace

bool GameController::CharacterIsAlive() const {
    Character* c = Figure(_playerController.get());
    return c && c->Alive();
}
bool GameController::CharacterHasJumped() const {
    Character* c = Figure(_playerController.get());
    return c && c->Jumped();
}
bool GameController::CharacterHasDunked() const {
    Character* c = Figure(_playerController.get());
    return c && c->HasDunked();
}
bool GameController::CharacterIsInWormhole() const {
    Character* c = Figure(_playerController.get());
    return c && c->IsInWormhole();
}
vb::Vector3 GameController::PelvisPosition() const {
    if (vb::Rigidbody* pelvis = Pelvis(_playerController.get())) return pelvis->transform()->position();
    Character* c = Figure(_playerController.get());
    return c ? c->transform()->position() : vb::Vector3::zero();
}
float GameController::PelvisVerticalVelocity() const {
    vb::Rigidbody* pelvis = Pelvis(_playerController.get());
    return pelvis ? pelvis->velocity().y : 0.0f;
}
std::string GameController::ActiveMapSceneName() const {
    Map* map = _levelController ? _levelController->ActiveMap() : nullptr;
    return map && map->MapConfig() ? map->MapConfig()->SceneName : std::string();
}
int GameController::ActiveMapLevelIndex() const { return _levelController ? _levelController->MapLevelIndex() : 0; }
int GameController::ActiveLevelGoalCount() const {
    ::Pellow::Level* level = ActiveLevel();
    return level ? level->TotalGoals() : 0;
}
bool GameController::LevelHasRequiredAward() const {
    ::Pellow::Level* level = ActiveLevel();
    return level && level->RequiredAwardToUnlockNext() != LevelAward::None;
}
bool GameController::LevelRequiredAwardMet() const {
    ::Pellow::Level* level = ActiveLevel();
    return level && level->LevelCompleted(RegisteredFlips(), ActiveLevelKeyAwardStringWithPlaycount());
}

}  // namespace Pellow
