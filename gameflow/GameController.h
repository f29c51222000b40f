#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "gameflow/Wormhole.h"

namespace Pellow {

class MainCameraController;

// The game's flow between levels. Registered as a service while it lives.
class GameController : public vb::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Once per start-up, after the main scene has loaded.
    void Init();
    // Begins play in the current level at once, without a menu.
    void SkipRightToLevel();

    // Raised so that every level object takes its start state.
    vb::Event<> OnResetGame;

    ::Pellow::Wormhole* Wormhole() const { return _wormhole.get(); }
    void SetWormhole(::Pellow::Wormhole* wormhole) { _wormhole = wormhole; }

    bool initialised() const { return _initialised; }
    bool playing() const { return _playing; }

    // An attempt is running (play has begun and not ended).
    bool IsGameInProgress() const { return _playing; }
    void SetGameInProgress(bool inProgress) { _playing = inProgress; }
    // A win reported by the level's goal check or the player's figure; ignored outside an attempt or
    // once the level is won.
    void LevelComplete();
    // A failure reported by the player's figure's kill routine.
    void FailedLevel();
    // The attempt was won.
    bool IsLevelComplete() const { return _isLevelComplete; }
    bool IsLevelWon() const { return _isLevelComplete; }
    void SetLevelComplete(bool complete) { _isLevelComplete = complete; }
    // The game camera, through which volumes and portals reach it.
    MainCameraController* CameraController() const;
    void SetCameraController(MainCameraController* controller);

private:
    vb::Ref<::Pellow::Wormhole> _wormhole;
    bool _initialised = false;
    bool _playing = false;
    bool _isLevelComplete = false;
    vb::Ref<MainCameraController> _cameraController;
};

}  // namespace Pellow
