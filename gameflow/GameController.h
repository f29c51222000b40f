#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "foundation/audio/ISoundGameContext.h"
#include "gameflow/RestingFigureCheck.h"
#include "gameflow/Wormhole.h"
#include "rendering/equipment/RTEnviroments.h"

namespace vb {
class Button;
class InputField;
}  // namespace vb

namespace Pellow {

class CampaignService;
class GameConfig;
class Level;
class LevelController;
class MainCameraController;
class Map;
class MapConfig;
class PlayerController;
class SoundController;
class UIService;

// One attempt at the active level: begins it, decides win and failure, keeps the attempt's flags that
// the figure, mechanics, cameras and screens read, stores the best flips per level, continues to the
// next level and restarts. Raises the game-wide reset and begin events. Registered as a service while
// it lives.
class GameController : public vb::Component, public ISoundGameContext {
public:
    static constexpr const char* cLevelAwardSuffix = "level_medal";
    static constexpr const char* cBonusAwardSuffix = "level_bonus";
    static constexpr const char* cCollectablesKey = "collectables";
    static constexpr const char* cFailsOnLevelKey = "failsonlevel";
    static constexpr const char* cLevelAttemptsKey = "level_attempts";
    static constexpr const char* cTotalFailsKey = "total_fails";
    // Game seconds from the win to the win theme, and from a failure to the failed screen.
    static constexpr float cWinThemeDelay = 2.0f;
    static constexpr float cFailedScreenDelay = 0.5f;

    static constexpr int cTargetFrameRate = 60;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Serialize(vb::FieldIO& io) override;
    // The program paused (a minimised window: the network service goes offline) or resumed (it is
    // asked to try online mode again). Nothing without a network service.
    void OnApplicationPause(bool paused) override;
    // A map that did not load (a missing or broken scene file): the player is told and play goes on
    // at the first level after it whose map has not failed; with none left the game stops there with a
    // message (StoppedOnLoadFailure; the bot then ends its run).
    void OnMapLoadFailed(const std::string& why);
    bool StoppedOnLoadFailure() const { return _stoppedOnLoadFailure; }

    // Once per start-up, after the main scene has loaded.
    void Init();
    // The start-up's last step: begins play in the current level at once.
    void SkipRightToLevel();
    void BeginGame();
    // A win reported by the level's goal check or the player's figure; ignored outside an attempt or
    // once the win has been processed.
    void LevelComplete();
    // A failure reported by the figure's kill routine; ignored after a win, outside an attempt and on
    // test levels.
    void FailedLevel();
    // Stores the best flips of the level (and its bonus flag); the level-complete screen calls it.
    void CheckIfNewHighScore();
    void ContinueNextLevel(bool showMenu);
    // Advances the campaign by one level, handing the finished tutorial over to the main campaign.
    void LevelCompleteFinal();
    void RestartGame(bool showMenu);
    void SetLevelAndRestart(int level);
    // The active campaign's current level (1-based), without restarting.
    void SetLevel(int level);
    // Plays a level outside the campaign (the bonus offer).
    void LoadLevelOverrideAndRestart(Map* map, ::Pellow::Level* level, bool showMenu);
    void LoadMapAndRestart(MapConfig* map);
    void ContinueToLevelDebug(int level);
    // The main menu's developer buttons: play the level after, or before, the current one (never
    // below the first).
    void RestartAtNextLevel();
    void RestartAtPreviousLevel();
    // The developer level box (the scene sets it): the button plays the level typed in the box; a text
    // that is not a whole number shows "Error" and logs it.
    void SetDeveloperLevelBox(vb::InputField* levelNumber, vb::Button* setLevelButton);
    // Developer shortcut: jumps to TargetLevel.
    void T() { SetLevelAndRestart(_targetLevel); }
    // After a character change: back to the active level's start at normal speed.
    void ChangePlayer();

    // Raised once per level switch, after the new level is active and before the next attempt, so
    // that every level object takes its start state.
    vb::Event<> OnResetGame;
    vb::Event<> OnGameBegin;

    // ---- The attempt ----
    bool IsGameInProgress() const override { return _isGameInProgress; }
    // The next attempt to begin is the active level's first one (not a retry of the level last begun).
    bool NextAttemptStartsLevel() const;
    // Attempts begun since start-up, and whether the last one begun was its level's first.
    int AttemptsBegun() const { return _attemptsBegun; }
    bool LastAttemptStartedLevel() const { return _lastAttemptStartedLevel; }
    // The engine frame in which the last attempt began.
    int64_t FrameOfGameBegin() const { return _frameOfGameBegin; }
    // The game clock (Time::exactTime) when the current level's first attempt began: level objects that
    // move on the clock count from it, so that they stand the same at the attempt's begin whatever ran before.
    double TimeOfLevelStart() const { return _timeOfLevelStart; }
    // Setting play going on the offer level begins its attempt.
    void SetGameInProgress(bool inProgress);
    bool IsLevelWon() const { return _isLevelWon; }
    bool IsLevelComplete() const override { return _isLevelComplete; }
    // Sets the processed-win flag without a win (tools and tests of what reads it).
    void SetLevelComplete(bool complete) { _isLevelComplete = complete; }
    bool IsNewHighScore() const { return _isNewHighScore; }
    float TimeSinceGameBegin() const;
    // Game seconds on the level, failed attempts included; cleared by a win, not counted after it.
    float TimeSpentOnLevel() const { return _timeSpentOnLevel; }
    int Zone() const { return 1; }
    int TargetLevel() const { return _targetLevel; }

    // Counters mirrored in the data store on every change.
    int Collectables() const { return _collectables; }
    void SetCollectables(int value);
    int FailsOnLevel() const { return _failsOnLevel; }
    void SetFailsOnLevel(int value);
    int LevelAttempts() const { return _levelAttempts; }
    void SetLevelAttempts(int value);
    int TotalFails() const { return _totalFails; }
    void SetTotalFails(int value);

    // ---- Numbering ----
    // The active campaign's current level (1-based); -1 without a campaign service.
    int Level() const;
    // The level number shown to the player: 0 for the first two levels unless the campaign shows them.
    int RealLevel() const;
    int PlaythroughCount() const;
    // The stored key of the active level's best flips in this playthrough.
    std::string ActiveLevelKeyAwardStringWithPlaycount() const;

    // ---- References ----
    ::Pellow::Wormhole* Wormhole() const { return _wormhole.get(); }
    // The off-screen render environments (they put themselves here whenever they are created).
    ::Pellow::RTEnviroments& RTEnviroments() { return _rtEnviroments; }
    void SetWormhole(::Pellow::Wormhole* wormhole) { _wormhole = wormhole; }
    MainCameraController* CameraController() const;
    void SetCameraController(MainCameraController* controller);
    // The scene's sun; maps set its direction and intensity.
    vb::Light* DirectionalLight() const { return _directionalLight.get(); }
    void SetDirectionalLight(vb::Light* light) { _directionalLight = light; }
    // The camera the interface canvas is drawn with; none for a canvas drawn over the screen, whose
    // world positions are screen positions already.
    vb::Camera* GUICamera() const;
    void SetGUICamera(vb::Camera* camera) { _guiCamera = camera; }

    bool initialised() const { return _initialised; }
    // Play has begun in the level at least once since the start-up.
    bool playing() const { return _isGameInProgress; }

    // ---- What the sound controller reads of the game ----
    bool CharacterIsAlive() const override;
    bool CharacterHasJumped() const override;
    bool CharacterHasDunked() const override;
    bool CharacterIsInWormhole() const override;
    vb::Vector3 PelvisPosition() const override;
    float PelvisVerticalVelocity() const override;
    std::string ActiveMapSceneName() const override;
    vb::Event<>* GameBeginEvent() override { return &OnGameBegin; }
    int ActiveMapLevelIndex() const override;
    int ActiveLevelGoalCount() const override;
    bool HasBoombox() const override;
    bool BoomboxFadesOnJump() const override;
    void SetBoomboxBooming(bool on) override;
    bool LevelHasRequiredAward() const override;
    bool LevelRequiredAwardMet() const override;

private:
    void BindDeveloperLevelBox();
    void FetchServices();
    ::Pellow::Level* ActiveLevel() const;
    int RegisteredFlips() const;
    vb::Routine LevelCompleteRoutine();
    vb::Routine FailedLevelRoutine();
    // Ends an attempt as a miss once its figure has lain still for a while without a win or a failure.
    void CheckForResting();
    vb::Routine LevelSwitch(bool overrideLevel, bool showMenu);
    void ResetCamera() const;
    // Puts the figure back at the active level's start, telling it the level's rules.
    void ResetCharacterToLevelStart() const;
    void ShowInGameScreen();
    void HideInGameScreen();
    void LogLevelToConsole() const;
    void OnShootMilestone(int level, float levelTime);
    void OnBonusOfferRequested(const std::string& bonusCampaignID);
    // The map configuration of a (1-based) level of the active campaign.
    MapConfig* LevelMap(int level) const;
    bool MapFailed(const MapConfig* map) const;
    // The first level from `from` on, within one round of the active campaign, whose map has not failed
    // to load; 0 when there is none.
    int NextPlayableLevel(int from) const;
    // Moves the progress to the next level whose map has not failed (a finished tutorial handing over to
    // the main campaign); false, changing nothing, when there is none.
    bool MoveToNextPlayableLevel();
    vb::Routine GoOnAfterFailedMap();

    vb::Ref<vb::InputField> _levelNumber;
    vb::Ref<vb::Button> _setLevelButton;
    vb::Ref<::Pellow::Wormhole> _wormhole;
    ::Pellow::RTEnviroments _rtEnviroments;
    vb::Ref<MainCameraController> _cameraController;
    vb::Ref<vb::Light> _directionalLight;
    vb::Ref<vb::Camera> _guiCamera;
    bool _initialised = false;
    bool _isGameInProgress = false;
    float _timeOfGameBegin = 0;
    bool _isLevelWon = false;
    bool _isLevelComplete = false;
    bool _isNewHighScore = false;
    RestingFigureCheck _restingCheck;
    int _collectables = 0;
    int _failsOnLevel = 0;
    // The level whose first attempt last put the physics world in its canonical order.
    std::string _canonicalLevelKey;
    int _canonicalLevel = -1;
    // The attempt's begin, shared by BeginGame and the offer level's play.
    void StartAttempt();
    int _attemptsBegun = 0;
    int64_t _frameOfGameBegin = -1;
    double _timeOfLevelStart = 0;
    bool _lastAttemptStartedLevel = false;
    int _levelAttempts = 0;
    int _totalFails = 0;
    float _timeSpentOnLevel = 0;
    int _targetLevel = 75;

    GameConfig* _gameConfig = nullptr;
    vb::Ref<LevelController> _levelController;
    vb::Ref<CampaignService> _campaignService;
    vb::Ref<PlayerController> _playerController;
    vb::Ref<SoundController> _soundController;
    vb::Ref<UIService> _uiService;
    vb::RoutineHandle _completionRoutine;
    int _shootSubscription = 0;
    int _loadFailedSubscription = 0;
    vb::RoutineHandle _loadFailureRecovery;
    std::vector<MapConfig*> _failedMaps;  // maps that failed to load in this run
    bool _stoppedOnLoadFailure = false;
    int _bonusOfferSubscription = 0;
};

}  // namespace Pellow
