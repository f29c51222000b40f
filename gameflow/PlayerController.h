#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "character/Character.h"
#include "gameflow/XYInputHandler.h"
#include "gameflow/PlayerInputMapping.h"

namespace vb {
class GameObject;
}

namespace Pellow {

class CatalogCharacterConfig;
class GameConfig;
class GameController;
class InGameViewModel;
class LevelController;

// Turns the player's one-finger hold (the in-level screen's hold flag) into the figure's actions every
// frame, and equips the figure with the selected character, ball and flip pose. Registered as a
// service while it lives.
class PlayerController : public vb::Component {
public:
    static constexpr const char* cSelectCharacterKey = "selectCharacter";
    static constexpr const char* cSelectBallKey = "selectBall";
    static constexpr const char* cSelectPosKey = "selectPos";

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;

    ::Pellow::Character* Character() const { return _character.get(); }
    // The player's figure: the controller's when there is one, else the first player figure in the
    // loaded scenes (fixtures without a controller); nothing when there is none. Cheap enough to ask
    // every frame while a controller lives.
    static ::Pellow::Character* PlayerFigure();
    void SetCharacter(::Pellow::Character* character) { _character = character; }
    const std::vector<CatalogCharacterConfig*>& CharacterConfigs() const { return _characterConfigs; }
    void SetCharacterConfigs(std::vector<CatalogCharacterConfig*> configs) { _characterConfigs = std::move(configs); }
    // The balls, as held-prop prefab names.
    const std::vector<std::string>& BallConfigs() const { return _ballConfigs; }
    void SetBallConfigs(std::vector<std::string> balls) { _ballConfigs = std::move(balls); }
    // The flip poses, as clip names.
    const std::vector<std::string>& AnimationConfigs() const { return _animationConfigs; }
    void SetAnimationConfigs(std::vector<std::string> clips) { _animationConfigs = std::move(clips); }

    // After the online step of the start-up: sets the figure up as the player's.
    void PostTryEnableOnlineMode();
    bool setUpForPlayer() const { return _setUp; }

    // The store's operations.
    void ChangeCharacther(int index);
    vb::Routine ResetCharacterSelection();
    void ChangeBall(int index);
    void ResetBallSelection();
    void ChangePos(int index);
    void SelectImagePos(int index);
    vb::Routine EquipCharacter(CatalogCharacterConfig* config);

    // What the figure was asked to do in the last frame.
    PlayerAction lastAction() const { return _lastAction; }

    // A stored selection checked against its list: entries that no longer exist fall back to the first.
    static int ValidIndex(int index, size_t count, const char* what);

    // Last selections, shared by every controller.
    static inline int indexCharacter = 0;
    static inline int indexBall = 0;
    static inline int indexPos = 0;

private:
    void OnReset();
    bool PlayerHoldingDown() const;
    void Apply(PlayerAction action);
    vb::Routine ChangeCharacterRoutine(CatalogCharacterConfig* config);

    vb::Ref<::Pellow::Character> _character;
    std::vector<CatalogCharacterConfig*> _characterConfigs;
    std::vector<std::string> _ballConfigs;
    std::vector<std::string> _animationConfigs;
    std::vector<vb::Ref<vb::GameObject>> _selectMotionImgs;
    GameConfig* _gameConfig = nullptr;
    vb::Ref<GameController> _gameController;
    vb::Ref<LevelController> _levelController;
    vb::Ref<XYInputHandler> _inputHandler;
    int _resetSubscription = 0;
    bool _setUp = false;
    PlayerAction _lastAction = PlayerAction::None;
};

}  // namespace Pellow
