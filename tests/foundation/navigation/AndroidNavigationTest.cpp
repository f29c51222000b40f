#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "foundation/navigation/AndroidNavigation.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

class AndroidNavigationTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        OpenScene();
        navigation = vb::GameObject::Create("AndroidNavigation")->AddComponent<AndroidNavigation>();
    }
    // The screens live in a loaded scene, where the tag search looks.
    static void OpenScene() {
        vb::SceneManager::SetActiveScene(vb::SceneManager::CreateScene("Screens"));
        // The window's key presses reach the game through the input module.
        vb::Engine::Module<vb::InputModule>().SetScript(nullptr);
    }
    // A close button with a tag, counting its presses.
    vb::Button* Tagged(const char* name, const char* tag, int* presses) {
        vb::GameObject* go = vb::GameObject::Create(name);
        go->SetTag(tag);
        vb::Button* button = go->AddComponent<vb::Button>();
        button->onClick.AddListener([presses] { ++*presses; });
        return button;
    }
    // One back-key press as the window reports it, and the frame that reads it.
    static void PressBack() {
        vb::InputEvent down;
        down.type = vb::InputEvent::Type::KeyDown;
        down.key = vb::KeyCode::Escape;
        vb::Input::QueueEvent(down);
        vb::Engine::Step();
        vb::InputEvent up = down;
        up.type = vb::InputEvent::Type::KeyUp;
        vb::Input::QueueEvent(up);
        vb::Engine::Step();
    }
    AndroidNavigation* navigation = nullptr;
};

TEST_F(AndroidNavigationTest, APopupsCloseButtonWinsOverTheScreensAndTheScreensComesNext) {
    int popup = 0, screen = 0;
    Tagged("ScreenBack", "close", &screen);
    vb::Button* close = Tagged("PopupClose", "close_over_ui", &popup);
    vb::LogCapture log;
    PressBack();
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(screen, 0);
    EXPECT_TRUE(log.Contains("CLOSE PANEL PopupClose"));
    // The popup closed: the next press takes the screen's back button.
    close->gameObject()->SetActive(false);
    PressBack();
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(screen, 1);
}

TEST_F(AndroidNavigationTest, ATaggedObjectWithoutAButtonCountsAsNotFound) {
    int screen = 0;
    vb::GameObject::Create("PopupWithoutButton")->SetTag("close_over_ui");
    Tagged("ScreenBack", "close", &screen);
    PressBack();
    EXPECT_EQ(screen, 1) << "the popup's tag alone is not a button: the screen's is pressed";

    vb::Engine::Reset();
    OpenScene();
    navigation = vb::GameObject::Create("AndroidNavigation")->AddComponent<AndroidNavigation>();
    vb::GameObject::Create("LabelOnly")->SetTag("close");
    vb::LogCapture log;
    PressBack();
    EXPECT_TRUE(log.Contains("QUIT"));
    EXPECT_TRUE(vb::Application::isQuitting());
}

TEST_F(AndroidNavigationTest, WithNothingOpenTheBackKeyQuits) {
    vb::LogCapture log;
    EXPECT_FALSE(navigation->Back());
    EXPECT_EQ(log.Count("QUIT"), 1);
    EXPECT_FALSE(log.Contains("CLOSE PANEL"));
    EXPECT_TRUE(vb::Application::isQuitting());
}

// The developer panel lies over every screen: with it open the back key closes it, and the key after
// that goes on as usual.
TEST_F(AndroidNavigationTest, WithTheDeveloperPanelOpenTheBackKeyClosesThePanel) {
    vb::Application::Options o;
    o.dataDir = VB_SOURCE_DATA_DIR;
    o.headless = true;
    o.developer = true;
    vb::Application::Configure(o);
    vb::DeveloperPanel* panel = vb::DeveloperPanel::Install();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->Show());
    int screen = 0;
    Tagged("ScreenBack", "close", &screen);
    vb::LogCapture log;
    PressBack();
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(screen, 0);
    EXPECT_FALSE(vb::Application::isQuitting());
    PressBack();
    EXPECT_EQ(screen, 1);
    o.developer = false;
    vb::Application::Configure(o);
}

}  // namespace
}  // namespace Pellow::test
