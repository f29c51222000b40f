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
    vb::Engine::StepFrames(60);  // one second of 1/60 s frames
    EXPECT_NEAR(rotate->angle.z, 30.0f, 0.6f);
    EXPECT_NEAR(rotate->transform()->localEulerAngles().z, rotate->angle.z, 0.01f);
}

TEST_F(MakerUiPiecesTest, TheKeyPressesOnlyAButtonThatIsShown) {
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
        vb::InputEvent up = e;
        up.type = vb::InputEvent::Type::KeyUp;
        vb::Input::QueueEvent(up);
        vb::Engine::StepFrames(2);
    }
}

}  // namespace
}  // namespace Pellow::test
