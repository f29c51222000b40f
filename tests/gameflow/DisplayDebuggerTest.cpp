/*
 * Presses a hidden button and checks when the developer panel opens. DisplayDebugger counts
 * presses within a time window opened by the first one: the third press in time shows the panel
 * and clears the count, while a window that runs out drops it. Time moves only when a test steps
 * the engine, and one step comes before the first press so that the component has started.
 * Developer mode, the release simulation and the panel outlive a test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/ui/Button.h"
#include "gameflow/developer/DisplayDebugger.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {
namespace {

// Begins with a fresh Options object, so the data folder and headless mode have to be given along
// with the developer flag.
void Configure(bool developer) {
    vb::Application::Options o;
    o.dataDir = VB_SOURCE_DATA_DIR;
    o.headless = true;
    o.developer = developer;
    vb::Application::Configure(o);
}

class DisplayDebuggerTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Configure(true);
        // A panel left open by an earlier test would make the checks for a closed one fail. It may
        // also not exist, hence the test for null.
        if (vb::DeveloperPanel* panel = vb::DeveloperPanel::Get()) panel->Hide();
    }
    void TearDown() override {
        // Done here and not at the end of the release test, so it also happens when that test
        // stops early.
        vb::DeveloperTools::SimulateReleaseBuild(false);
        Configure(false);
        EngineFixture::TearDown();
    }
    // The hidden button with its opener, as a scene has it.
    vb::Button* MakeButton() {
        vb::GameObject* go = vb::GameObject::Create("DeveloperButton");
        vb::Button* button = go->AddComponent<vb::Button>();
        opener = go->AddComponent<DisplayDebugger>();
        return button;
    }
    // Steps whole frames until the engine clock reaches the target, so a wait can run over by up
    // to one frame.
    static void Wait(float seconds) {
        const float until = vb::Time::time() + seconds;
        while (vb::Time::time() < until) vb::Engine::Step();
    }
    // A missing panel counts as not shown.
    static bool PanelShown() { return vb::DeveloperPanel::Get() && vb::DeveloperPanel::Get()->visible(); }
    DisplayDebugger* opener = nullptr;
};

// Two waits of 0.3 s put the third press about 0.6 s after the first, inside the 1.2 s window. The
// panel opens within the press itself, and the count and the window are cleared for the next
// round.
TEST_F(DisplayDebuggerTest, ThreeQuickPressesOpenThePanel) {
    vb::Button* button = MakeButton();
    vb::Engine::Step();
    button->Press();
    Wait(0.3f);
    button->Press();
    Wait(0.3f);
    EXPECT_FALSE(PanelShown());
    button->Press();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(opener->buttonPressCount(), 0);
    EXPECT_FALSE(opener->check());
}

// A wait of 1.25 s runs just past the window, so the two early presses are forgotten and the third
// counts as the first of a new window.
TEST_F(DisplayDebuggerTest, ThirdPressAfterTheWindowOpensANewOne) {
    vb::Button* button = MakeButton();
    vb::Engine::Step();
    button->Press();
    button->Press();
    EXPECT_TRUE(opener->check());
    Wait(1.25f);
    EXPECT_FALSE(opener->check()) << "the window closes after 1.2 s";
    EXPECT_EQ(opener->buttonPressCount(), 0);
    button->Press();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(opener->check()) << "the third press opens a new window";
    EXPECT_EQ(opener->buttonPressCount(), 1);
    // Two more within it open the panel.
    button->Press();
    button->Press();
    EXPECT_TRUE(PanelShown());
}

// The release build is simulated before the button is made, so the component finds it when it
// starts. OnClick is called directly as well, which shows that the opener ignores presses itself
// and does not merely rely on the button being inactive.
TEST_F(DisplayDebuggerTest, AReleaseBuildHasNoHiddenButton) {
    Configure(false);
    vb::DeveloperTools::SimulateReleaseBuild(true);
    vb::Button* button = MakeButton();
    vb::Engine::Step();
    EXPECT_FALSE(button->gameObject()->activeSelf()) << "the hidden button is taken away";
    for (int i = 0; i < 3; ++i) {
        button->Press();
        opener->OnClick();
    }
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(opener->buttonPressCount(), 0);
}

}  // namespace
}  // namespace Pellow::test
