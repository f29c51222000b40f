#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameflow/developer/TestType.h"

namespace vb {
class Button;
class FieldIO;
class GameObject;
class Text;
}  // namespace vb

namespace Pellow {

class BasketballHoop;
class Character;
class GameController;
class LevelController;
class PlayerController;
class Trampoline;

// Drives the developer test map for tuning launches: the tester sets a launch angle, a number of
// trampoline bounces and the trampoline's angle and speed with the scene's buttons; every physics step
// the scene keeps the trampoline (or the pair of portals) under the flying figure and at last brings the
// hoop under its left hand. Exists only where developer tools are allowed.
class TestScene : public vb::Component {
public:
    static constexpr float cMoveHoopDelay = 1.0f;
    // How high the pelvis is over the trampoline before the trampoline follows it.
    static constexpr float cTrampolineFollowHeight = 2.5f;

    // A test button: what it does (an increment of one of the four values, ToggleTestType or
    // OnJumpPressed) and by how much.
    struct TestButton {
        vb::Ref<vb::Button> button;
        std::string action;
        int amount = 0;
        void Serialize(vb::FieldIO& io);
    };

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;

    void LaunchAngleIncrement(int amount) { _launchAngle += amount; }
    void NumberOfBouncesIncrement(int amount) { _bouncesToDo += amount; }
    void TrampolineAngleIncrement(int amount) { _trampolineAngle += amount; }
    void TrampolineSpeedIncrement(int amount) { _trampolineSpeed += amount; }
    // Restarts the level without the menu and moves on to the next test type.
    void ToggleTestType();
    // A living figure leans to the launch angle (and leaps by itself); a dead one goes back to the
    // level's start. The trampoline takes the set angle and speed, and the hoop stays put until the
    // bounces are done again.
    void OnJumpPressed();

    TestType testType() const { return _testType; }
    void SetTestType(TestType type) { _testType = type; }
    int launchAngle() const { return _launchAngle; }
    int bouncesToDo() const { return _bouncesToDo; }
    int trampolineAngle() const { return _trampolineAngle; }
    int trampolineSpeed() const { return _trampolineSpeed; }
    bool moveHoop() const { return _moveHoop; }
    bool hoopRoutineStarted() const { return static_cast<bool>(_allowMoveHoopRoutine); }
    vb::GameObject* testSceneUIElements() const { return _testSceneUIElements.get(); }

private:
    void FetchServices();
    Character* Figure() const;
    vb::Routine AllowMoveHoop();
    void Run(const TestButton& b);

    TestType _testType = TestType::Trampoline;
    vb::Ref<vb::Text> _launchAngleText;
    vb::Ref<BasketballHoop> _basketballHoop;
    vb::Ref<Trampoline> _trampoline;
    vb::Ref<vb::GameObject> _testSceneUIElements;
    vb::Ref<vb::Text> _numberOfBouncesText;
    vb::Ref<vb::Text> _trampolineAngleText;
    vb::Ref<vb::Text> _trampolineSpeedText;
    vb::Ref<vb::GameObject> _bluePortal;
    vb::Ref<vb::GameObject> _orangePortal;
    int _launchAngle = 30;
    int _bouncesToDo = 1;
    int _trampolineAngle = 0;
    int _trampolineSpeed = 15;
    bool _moveHoop = false;
    bool _trampolineFollows = false;
    vb::RoutineHandle _allowMoveHoopRoutine;
    vb::Ref<PlayerController> _playerController;
    vb::Ref<LevelController> _levelController;
    vb::Ref<GameController> _gameController;
    std::vector<TestButton> _buttons;
    std::vector<std::pair<vb::Ref<vb::Button>, int>> _listeners;
};

}  // namespace Pellow
