/*
 * Covers three small pieces: a spinner's turn rate, a key that presses an on-screen button, and
 * the static event hub EGameEvent. The first two build objects in the fixture's engine and step
 * frames before reading the result. The hub needs no engine, but its listeners are shared by the
 * whole process, so its test clears them at both ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "liveops/ListenKeyboardButton.h"
#include "liveops/UIRotate.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

class MakerUiPiecesTest : public vb::test::EngineFixture {};

TEST_F(MakerUiPiecesTest, TheRotatorTurnsThirtyDegreesASecondAboutZ) {
    auto* rotate = vb::GameObject::Create("Spinner")->AddComponent<UIRotate>();
    vb::Engine::Step();
    // 60 frames at 30 degrees a second give 30. The 0.6 tolerance is just over one frame's turn of
    // 0.5, so a frame more or less still passes.
    vb::Engine::StepFrames(60);  // one second of 1/60 s frames
    EXPECT_NEAR(rotate->angle.z, 30.0f, 0.6f);
    EXPECT_NEAR(rotate->transform()->localEulerAngles().z, rotate->angle.z, 0.01f);
}

TEST_F(MakerUiPiecesTest, TheKeyPressesOnlyAButtonThatIsShown) {
    // With SDL reading off, real keyboard input cannot add presses to the queued ones.
    vb::Engine::Module<vb::InputModule>().SetReadSdlEvents(false);
    struct Case {
        const char* name;
        vb::Vector3 scale;
        int presses;
    };
    for (Case c : {Case{"shown", {1, 1, 1}, 1}, Case{"scaled to nothing on x", {0, 1, 1}, 0}}) {
        SCOPED_TRACE(c.name);
        vb::GameObject* go = vb::GameObject::Create("Button");
        auto* button = go->AddComponent<vb::Button>();
        go->transform()->SetLocalScale(c.scale);
        int presses = 0;
        button->onClick.AddListener([&] { ++presses; });
        auto* listen = go->AddComponent<ListenKeyboardButton>();
        listen->button = button;
        listen->key = vb::KeyCode::Space;
        vb::InputEvent e;
        e.type = vb::InputEvent::Type::KeyDown;
        e.key = vb::KeyCode::Space;
        e.mouse = false;
        vb::Input::QueueEvent(e);
        vb::Engine::StepFrames(2);
        EXPECT_EQ(presses, c.presses);
        vb::Destroy(go);
        // The key is released after each case, or Space would still count as held when the next
        // case sends its KeyDown.
        vb::InputEvent up = e;
        up.type = vb::InputEvent::Type::KeyUp;
        vb::Input::QueueEvent(up);
        vb::Engine::StepFrames(2);
    }
}

}  // namespace
}  // namespace Pellow::test

#include "liveops/EGameEvent.h"

namespace Pellow::test {
namespace {

TEST(EGameEventTest, ListenersOfAnEventAreCalledWithItsDataUntilRemoved) {
    EGameEvent::Clear();
    int level = 0, calls = 0;
    int id = EGameEvent::AddListener(EEvents::OnLevelCompleted, [&](const EData& d) {
        level = d.Get<int>(0);
        ++calls;
    });
    // Another event with different data goes first: had it reached the listener, calls would end
    // at 2.
    EGameEvent::Invoke(EEvents::OnLevelFailed, EData({std::any(9)}));
    EGameEvent::Invoke(EEvents::OnLevelCompleted, EData({std::any(4)}));
    EXPECT_EQ(level, 4);
    EGameEvent::RemoveListener(EEvents::OnLevelCompleted, id);
    EGameEvent::Invoke(EEvents::OnLevelCompleted, EData({std::any(5)}));
    EXPECT_EQ(calls, 1);
    // Get converts nothing: asking for an int where a string is held throws, as std::any_cast
    // does.
    EXPECT_THROW(EData({std::any(std::string("x"))}).Get<int>(0), std::bad_any_cast);
    EGameEvent::Clear();
}

}  // namespace
}  // namespace Pellow::test
