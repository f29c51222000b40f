/*
 * Each frame condenses the attempt and the figure into a PlayerInputMapping::State, lets Decide
 * pick one action and has Apply carry it out on the figure or on the vessel it rides. Beside that
 * it dresses the figure: stored or requested indices pass through ValidIndex, a routine equips the
 * character, and the stored flip pose follows once the equipping is done. On a game reset it hands
 * the figure the active level's rules and start point.
 */
#include "gameflow/PlayerController.h"

#include "character/Character.h"
#include "character/CharacterOutfit.h"
#include "character/CharacterProps.h"
#include "character/HumanoidOutfit.h"
#include "character/IVesselRide.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/StoredSettings.h"
#include "foundation/config/CatalogCharacterConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "foundation/records/ClientEntityData.h"
#include "foundation/records/ClientPlayerInfo.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/XYInputHandler.h"
#include "gameflow/LevelTarget.h"
#include "mechanics/PlayerStart.h"
#include "online/backend/ProfileService.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/screens/InGameViewModel.h"

namespace Pellow {

VB_COMPONENT(PlayerController);

using ServiceLocator::Service;

void PlayerController::Awake() {
    Service<PlayerController>::Register(this);
    _gameConfig = ConfigFinder::Instance()->GameConfig();
    _gameController = Service<GameController>::Get();
    if (_gameController)
        _resetSubscription = _gameController->OnResetGame.Subscribe(this, [this] { OnReset(); });
    _levelController = Service<LevelController>::Get();
    _inputHandler = GetComponent<XYInputHandler>();
}

void PlayerController::OnDestroy() {
    // The id keeps its initial 0 when Awake found no game controller, so there is nothing to give
    // back then.
    if (_gameController && _resetSubscription) _gameController->OnResetGame.Unsubscribe(_resetSubscription);
    Service<PlayerController>::Unregister(this, true);
}

void PlayerController::Serialize(vb::FieldIO& io) {
    io("Character", _character);
    io("CharacterConfigs", _characterConfigs);
    io("BallConfigs", _ballConfigs);
    io("AnimationConfigs", _animationConfigs);
    io("SelectMotionImgs", _selectMotionImgs);
}

// An empty list gives -1, which callers take as nothing to select. With 3 entries, 2 stays 2,
// while 3 or -1 logs a warning and becomes 0. The empty test comes first because falling back to 0
// would index past the end of an empty list.
int PlayerController::ValidIndex(int index, size_t count, const char* what) {
    if (count == 0) return -1;
    if (index >= 0 && static_cast<size_t>(index) < count) return index;
    vb::Log::Warning(std::string("[PlayerController] Stored ") + what + " " + std::to_string(index) +
                     " is not in the list, using the first");
    return 0;
}

// The pose needs no line here: EquipCharacter applies the stored one when it finishes.
void PlayerController::Start() {
    int character = ValidIndex(vb::StoredSettings::GetInt(cSelectCharacterKey, 0), _characterConfigs.size(), "character");
    if (character >= 0) vb::StartRoutine(this, EquipCharacter(_characterConfigs[character]));
    if (!_ballConfigs.empty()) ChangeBall(vb::StoredSettings::GetInt(cSelectBallKey, 0));
}

// The profile's equipped id is looked up in the configured characters; a miss is logged as an
// error and changes nothing else, so the figure is still initialised as the player's.
void PlayerController::PostTryEnableOnlineMode() {
    std::string name = "Player";
    if (auto* profile = Service<ProfileService>::Get(); profile && profile->ClientPlayerInfo())
        if (ProfileEntityData* data = profile->ClientPlayerInfo()->ClientEntityData().Data()) {
            // With no configured characters the lookup is skipped, since it would report whatever
            // id is equipped as missing.
            if (data->EquipedCharacter && !_characterConfigs.empty()) {
                bool owned = false;
                for (auto* c : _characterConfigs)
                    if (c && c->ItemId == *data->EquipedCharacter) owned = true;
                if (!owned) vb::Log::Error("[PlayerController] Equipped character not owned: " + *data->EquipedCharacter);
            }
        }
    if (_character) _character->Init(true, name);
    _setUp = true;
}

// ---- equipment ----

vb::Routine PlayerController::EquipCharacter(CatalogCharacterConfig* config) {
    if (!config) {
        vb::Log::Error("Cant equip character as it is NULL");
        co_return;
    }
    vb::Log::Info("Equiping character = " + config->DisplayName);
    if (_character) co_await _character->EquipItem(config);
    // Comes after the wait so that the clip goes to the rig the figure has once equipping is over.
    // Without a figure it still records the pose and switches the image.
    ChangePos(vb::StoredSettings::GetInt(cSelectPosKey, 0));
}

// The game controller hears of the change after the equipping has finished. Start runs
// EquipCharacter directly, so the first equipping does not report a player change.
vb::Routine PlayerController::ChangeCharacterRoutine(CatalogCharacterConfig* config) {
    co_await EquipCharacter(config);
    if (_gameController) _gameController->ChangePlayer();
}

// Records the choice at once, while the equipping may still be running. Nothing is written to
// StoredSettings here, which lets ResetCharacterSelection bring back the stored character after
// another was tried.
void PlayerController::ChangeCharacther(int index) {
    index = ValidIndex(index, _characterConfigs.size(), "character");
    if (index < 0) return;
    indexCharacter = index;
    vb::StartRoutine(this, ChangeCharacterRoutine(_characterConfigs[index]));
}

vb::Routine PlayerController::ResetCharacterSelection() {
    int index = ValidIndex(vb::StoredSettings::GetInt(cSelectCharacterKey, 0), _characterConfigs.size(), "character");
    if (index < 0) co_return;
    co_await ChangeCharacterRoutine(_characterConfigs[index]);
}

// Without a figure this returns before recording, so indexBall keeps the last ball that was asked
// for while a figure was present.
void PlayerController::ChangeBall(int index) {
    index = ValidIndex(index, _ballConfigs.size(), "ball");
    if (index < 0 || !_character) return;
    indexBall = index;
    if (CharacterProps* props = _character->Props()) props->CreateAndActivateProp(_ballConfigs[index]);
}

void PlayerController::ResetBallSelection() { ChangeBall(vb::StoredSettings::GetInt(cSelectBallKey, 0)); }

// Unlike the ball, the pose index and its image are updated even when there is no figure or rig to
// take the clip.
void PlayerController::ChangePos(int index) {
    index = ValidIndex(index, _animationConfigs.size(), "pose");
    if (index < 0) return;
    indexPos = index;
    if (HumanoidOutfit* rig = _character ? _character->Rig() : nullptr) rig->SetFlipClip(_animationConfigs[index]);
    SelectImagePos(index);
}

// All images go off before one goes on, so at most one entry is left lit by its index. The image
// list may be shorter than the pose list: with 2 images, pose 2 leaves them all off.
void PlayerController::SelectImagePos(int index) {
    for (auto& img : _selectMotionImgs)
        if (img) img->SetActive(false);
    if (index >= 0 && static_cast<size_t>(index) < _selectMotionImgs.size() && _selectMotionImgs[index])
        _selectMotionImgs[index]->SetActive(true);
}

// ---- every frame ----

void PlayerController::OnReset() {
    Level* level = _levelController ? _levelController->ActiveLevel() : nullptr;
    if (!_character || !level) return;
    _character->SetLevel(level->Rules());
    // A level's first attempt starts from a figure that owes nothing to what was played before.
    const bool afresh = _gameController && _gameController->NextAttemptStartsLevel();
    // A level without a player start passes a null transform.
    _character->Reset(level->PlayerStart() ? level->PlayerStart()->transform() : nullptr, afresh);
}

// The first in-level screen found in the view stack decides. Without a UI service, a view stack or
// such a screen the answer is "not holding", which Decide treats like a lifted finger: a figure
// leaning in a running attempt would jump.
bool PlayerController::PlayerHoldingDown() const {
    UIService* ui = Service<UIService>::Get();
    if (!ui || !ui->ViewStack()) return false;
    for (ViewModel* vm : ui->ViewStack()->viewModels())
        if (auto* inGame = dynamic_cast<InGameViewModel*>(vm)) return inGame->PlayerHoldingDown();
    return false;
}

void PlayerController::Update() {
    // Repeated until found, so a service registered after Awake is still picked up.
    if (!_gameController) _gameController = Service<GameController>::Get();
    if (!_levelController) _levelController = Service<LevelController>::Get();
    Level* level = _levelController ? _levelController->ActiveLevel() : nullptr;
    ::Pellow::Character* c = _character.get();
    // Cleared before the early return, so lastAction() does not go on reporting an older action
    // while there is no figure.
    _lastAction = PlayerAction::None;
    if (!c || !_gameController) return;

    PlayerInputMapping::State s;
    s.tapToJump = _gameConfig ? _gameConfig->UseTapToJump : true;
    s.attemptRunning = _gameController->IsGameInProgress() && !_gameController->IsLevelComplete();
    s.testLevel = level && level->LevelMechanicType() == LevelType::TestLevel;
    s.holding = PlayerHoldingDown();
    s.jumped = c->Jumped();
    s.leaning = c->Leaning();
    s.alive = c->Alive();
    s.landed = c->Landed();
    s.timeSinceJump = c->TimeSinceJump();
    HumanoidOutfit* rig = c->Rig();
    // Asks for both the attachment and an active vessel; otherwise the hold keeps driving the
    // figure itself.
    s.onVessel = rig && rig->IsAttachedToVessel() && rig->ActiveVessel();
    // Decide sees states, not finger edges, so the same action can come back frame after frame.
    // With tap-to-jump off, a hold gives StartLeaning until the figure leans, and letting go then
    // gives Jump. In the air, off a vessel, a hold gives Release at 0.05 s after the jump and Flip
    // at 0.2 s.
    _lastAction = PlayerInputMapping::Decide(s);
    Apply(_lastAction);
}

// Needs a figure: c is used unchecked, and Update has already returned when there is none.
void PlayerController::Apply(PlayerAction action) {
    ::Pellow::Character* c = _character.get();
    Level* level = _levelController ? _levelController->ActiveLevel() : nullptr;
    // Without an active level the launch angle comes from the level data the figure itself holds.
    float angle = level ? level->PerfectAngle() : c->Level().perfectAngle;
    HumanoidOutfit* rig = c->Rig();
    switch (action) {
        case PlayerAction::None: break;
        case PlayerAction::TapToJump: c->TapToJump(angle, 1.0f); break;
        case PlayerAction::StartLeaning: c->StartLeaning(angle); break;
        case PlayerAction::Jump: c->Jump(angle, 1.0f); break;
        case PlayerAction::Flip: c->Flip(); break;
        case PlayerAction::Release: c->Release(); break;
        case PlayerAction::VesselInputDown:
            if (rig && rig->ActiveVessel()) rig->ActiveVessel()->InputDown();
            break;
        case PlayerAction::VesselInputUp:
            if (rig && rig->ActiveVessel()) rig->ActiveVessel()->InputUp();
            break;
    }
}

::Pellow::Character* PlayerController::PlayerFigure() {
    // A controller whose figure is missing or not marked as the player does not end the search;
    // the scenes are looked through next.
    if (auto* player = ServiceLocator::Service<PlayerController>::Get())
        if (::Pellow::Character* c = player->Character(); c && c->IsPlayer()) return c;
    for (::Pellow::Character* c : vb::GameObject::FindObjectsOfType<::Pellow::Character>())
        if (c->IsPlayer()) return c;
    return nullptr;
}

}  // namespace Pellow
