/*
 * Runs a test level that brings a trampoline, portals or a hoop to the figure, so launches can be
 * tried with chosen numbers. Awake ties the configured buttons to Run, which picks a method by the
 * action's name. Each FixedUpdate fetches missing services, places the props and refreshes the
 * texts; once enough bounces are done it starts AllowMoveHoop, whose flag lets the hoop follow the
 * left hand. OnJumpPressed launches or resets the figure and clears the hoop state for the next
 * attempt.
 */
#include "gameflow/developer/TestScene.h"

#include "character/Character.h"
#include "character/HumanoidOutfit.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/physics/Rigidbody.h"
#include "engine/puppet/Muscle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/services/Service.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelController.h"
#include "gameflow/LevelTarget.h"
#include "gameflow/PlayerController.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/PlayerStart.h"
#include "mechanics/Trampoline.h"

namespace Pellow {

VB_COMPONENT(TestScene);

using ServiceLocator::Service;

void TestScene::TestButton::Serialize(vb::FieldIO& io) {
    io("button", button);
    io("action", action);
    io("amount", amount);
}

void TestScene::Serialize(vb::FieldIO& io) {
    io("_testType", _testType);
    io("_launchAngleText", _launchAngleText);
    io("_basketballHoop", _basketballHoop);
    io("_trampoline", _trampoline);
    io("_testSceneUIElements", _testSceneUIElements);
    io("_numberOfBouncesText", _numberOfBouncesText);
    io("_trampolineAngleText", _trampolineAngleText);
    io("_trampolineSpeedText", _trampolineSpeedText);
    io("_bluePortal", _bluePortal);
    io("_orangePortal", _orangePortal);
    io("_launchAngle", _launchAngle);
    io("_bouncesToDo", _bouncesToDo);
    io("_trampolineAngle", _trampolineAngle);
    io("_trampolineSpeed", _trampolineSpeed);
    io("_buttons", _buttons);
}

// Collects every problem instead of stopping at the first. Portals and texts are not reported, as
// FixedUpdate copes without them.
void TestScene::CheckData(std::vector<std::string>& problems) const {
    if (!_trampoline) problems.push_back("field '_trampoline': no trampoline set");
    if (!_basketballHoop) problems.push_back("field '_basketballHoop': no hoop set");
    if (!_testSceneUIElements) problems.push_back("field '_testSceneUIElements': no button holder set");
    // These names must stay the same as those compared in Run; a name added only there would be
    // reported as unknown.
    static const char* const kActions[] = {"LaunchAngleIncrement", "NumberOfBouncesIncrement", "TrampolineAngleIncrement",
                                           "TrampolineSpeedIncrement", "ToggleTestType", "OnJumpPressed"};
    for (size_t i = 0; i < _buttons.size(); ++i) {
        const TestButton& b = _buttons[i];
        const std::string field = "field '_buttons[" + std::to_string(i) + "]'";
        if (!b.button) problems.push_back(field + ": no button set");
        bool known = false;
        for (const char* a : kActions) known = known || b.action == a;
        if (!known) problems.push_back(field + ": unknown action '" + b.action + "'");
    }
}

void TestScene::Awake() {
    if (!vb::DeveloperTools::Allowed()) {
        // No test scene in a player's build.
        SetEnabled(false);
        if (_testSceneUIElements) _testSceneUIElements->SetActive(false);
        return;
    }
    // The lambda copies b, so it does not depend on the _buttons storage. The button and listener
    // id are kept because OnDestroy needs both to unhook it.
    for (const TestButton& b : _buttons)
        if (b.button) _listeners.push_back({b.button, b.button->onClick.AddListener([this, b] { Run(b); })});
}

// The lambdas hold this, so a listener left on a surviving button would call into a destroyed
// object.
void TestScene::OnDestroy() {
    for (auto& [button, id] : _listeners)
        if (button) button->onClick.RemoveListener(id);
    _listeners.clear();
}

void TestScene::Start() { FetchServices(); }

// Looks up only what is still missing, so it is cheap to call repeatedly and picks up a service
// that appears after Start.
void TestScene::FetchServices() {
    if (!_playerController) _playerController = Service<PlayerController>::Get();
    if (!_levelController) _levelController = Service<LevelController>::Get();
    if (!_gameController) _gameController = Service<GameController>::Get();
}

Character* TestScene::Figure() const { return _playerController ? _playerController->Character() : nullptr; }

void TestScene::Run(const TestButton& b) {
    // An action not listed here has no effect. The amount matters only to the four increments.
    if (b.action == "LaunchAngleIncrement") LaunchAngleIncrement(b.amount);
    else if (b.action == "NumberOfBouncesIncrement") NumberOfBouncesIncrement(b.amount);
    else if (b.action == "TrampolineAngleIncrement") TrampolineAngleIncrement(b.amount);
    else if (b.action == "TrampolineSpeedIncrement") TrampolineSpeedIncrement(b.amount);
    else if (b.action == "ToggleTestType") ToggleTestType();
    else if (b.action == "OnJumpPressed") OnJumpPressed();
}

void TestScene::FixedUpdate() {
    FetchServices();
    Character* figure = Figure();
    HumanoidOutfit* rig = figure ? figure->Rig() : nullptr;
    vb::Rigidbody* pelvis = rig ? rig->RagdollPelvis() : nullptr;

    if (pelvis && _trampoline) {
        vb::Transform* t = _trampoline->transform();
        const vb::Vector3 at = t->position();
        // Only z is taken from the pelvis; x and y stay the trampoline's own, and the portals are
        // given the same x and y.
        const float z = pelvis->position().z;
        if (_testType == TestType::Trampoline) {
            // The trampoline waits until the figure is up in the air: swept under it at the start it
            // catches the figure across its frame, which kills it instead of bouncing it.
            // Once up, it keeps under the figure to the last bounce.
            if (figure->Jumped() && pelvis->position().y > at.y + cTrampolineFollowHeight) _trampolineFollows = true;
            // The flag works as a latch: once set it holds even when the figure drops below the
            // follow height, and it is cleared here while the figure has not jumped.
            if (!figure->Jumped()) _trampolineFollows = false;
            // With _bouncesToDo at 2 the trampoline follows at 0 and 1 bounces and stays put from
            // the second on.
            if (_trampolineFollows && _trampoline->NumberOfBouncesOnAttempt() < _bouncesToDo) t->SetPosition({at.x, at.y, z});
        } else if (_testType == TestType::Portal) {
            for (vb::GameObject* portal : {_bluePortal.get(), _orangePortal.get()})
                if (portal) portal->transform()->SetPosition({at.x, at.y, z});
        }
    }

    if (_testSceneUIElements && _gameController) _testSceneUIElements->SetActive(_gameController->IsGameInProgress());

    // A goal of 0 bounces counts as done at once, since 0 >= 0.
    const bool bouncesDone = _trampoline && _trampoline->NumberOfBouncesOnAttempt() >= _bouncesToDo;
    // This runs every physics step, so the handle is tested to avoid starting a second wait while
    // one is held.
    if (bouncesDone && _basketballHoop && figure && !figure->HasDunked() && !_allowMoveHoopRoutine)
        _allowMoveHoopRoutine = vb::StartRoutine(this, AllowMoveHoop());
    if (_moveHoop && _basketballHoop && figure && figure->Jumped() && rig) {
        // The hand's physics body is preferred; without it the hand's transform is used, and
        // without either the world origin.
        vb::Muscle* hand = rig->LeftHandMuscle();
        vb::Vector3 handAt = hand && hand->rigidbody() ? hand->rigidbody()->position()
                                                       : (rig->LeftHandTransform() ? rig->LeftHandTransform()->position()
                                                                                   : vb::Vector3::zero());
        vb::Transform* hoop = _basketballHoop->transform();
        // The hoop's centre may lie away from its origin, so the difference is subtracted: with
        // the centre 0.5 ahead in z and the hand at z 10, the origin goes to 9.5. The height comes
        // from this object, not from the hand.
        const vb::Vector3 offset = _basketballHoop->HoopCenter() - hoop->position();
        hoop->SetPosition({handAt.x - offset.x, transform()->position().y, handAt.z - offset.z});
    }

    // The four texts are filled together or not at all; one missing reference leaves the others
    // unchanged.
    if (_launchAngleText && _numberOfBouncesText && _trampolineAngleText && _trampolineSpeedText) {
        _launchAngleText->SetText(std::to_string(_launchAngle));
        _numberOfBouncesText->SetText(std::to_string(_bouncesToDo));
        _trampolineAngleText->SetText(std::to_string(_trampolineAngle));
        _trampolineSpeedText->SetText(std::to_string(_trampolineSpeed));
    }
}

// Holds the hoop back for a moment after the last bounce, then lets FixedUpdate move it.
vb::Routine TestScene::AllowMoveHoop() {
    co_await vb::WaitForSeconds(cMoveHoopDelay);
    _moveHoop = true;
}

void TestScene::ToggleTestType() {
    FetchServices();
    if (_gameController) _gameController->RestartGame(false);
    _testType = static_cast<TestType>(static_cast<int>(_testType) + 1);
}

// One button has two uses: a living figure starts leaning at the launch angle, a dead one is reset
// to the level's player start, or with null if there is none.
void TestScene::OnJumpPressed() {
    FetchServices();
    if (Character* figure = Figure()) {
        if (figure->Alive()) {
            figure->StartLeaningWithPreDefinedAngle(static_cast<float>(_launchAngle));
            if (_testSceneUIElements) _testSceneUIElements->SetActive(false);
        } else {
            Level* level = _levelController ? _levelController->ActiveLevel() : nullptr;
            PlayerStart* start = level ? level->PlayerStart() : nullptr;
            figure->Reset(start ? start->transform() : nullptr);
        }
    }
    // This part runs whether the figure was alive, dead or missing, so the current angle and speed
    // reach the trampoline on every press in trampoline mode that finds the button holder set.
    if (_testType == TestType::Trampoline && _trampoline && _testSceneUIElements) {
        _trampoline->ChangeBounceVelocity(static_cast<float>(_trampolineAngle), static_cast<float>(_trampolineSpeed));
        _testSceneUIElements->SetActive(false);
        _trampoline->OnReset();
    }
    // Without the stop, a wait begun in the last attempt could set _moveHoop during the next one.
    if (_allowMoveHoopRoutine) vb::StopRoutine(_allowMoveHoopRoutine);
    _allowMoveHoopRoutine = {};
    _moveHoop = false;
}

}  // namespace Pellow
