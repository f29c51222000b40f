#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/debug/DeveloperPanel.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace vb::test {
namespace {

// A full-screen button stands for the game's tap area: a touch that reaches it counts.
class DeveloperPanelTouchTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Application::Options o;
        o.dataDir = VB_SOURCE_DATA_DIR;
        o.headless = true;
        o.developer = true;
        Application::Configure(o);
        GameObject* canvas = MakeCanvas();
        RectTransform* area = MakeRect("TapArea", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        area->gameObject()->AddComponent<Image>();
        area->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++taps; });
        panel = DeveloperPanel::Install();
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        if (panel) panel->Hide();
        Application::Options o;
        o.dataDir = VB_SOURCE_DATA_DIR;
        o.headless = true;
        Application::Configure(o);
        UiFixture::TearDown();
    }
    // A point on the panel's window (it opens at the top left) and one well away from it.
    static Vector2 OnPanel() { return {200, static_cast<float>(Screen::height()) - 200}; }
    static Vector2 AwayFromPanel() { return {static_cast<float>(Screen::width()) - 60, 60}; }

    DeveloperPanel* panel = nullptr;
    int taps = 0;
};

TEST_F(DeveloperPanelTouchTest, TouchesOnTheOpenPanelNeverReachTheGame) {
    ASSERT_TRUE(panel->Show());
    Engine::Step();
    ASSERT_TRUE(panel->CapturesPointer(OnPanel()));
    Tap(OnPanel());
    EXPECT_EQ(taps, 0) << "a tap on the panel";
    // Beside the panel the game still takes touches.
    Tap(AwayFromPanel());
    EXPECT_EQ(taps, 1);
    // A hold that starts on the panel and slides off (it drags the window along) stays the panel's to
    // its release.
    Drag(OnPanel(), AwayFromPanel(), 5);
    EXPECT_EQ(taps, 1) << "a drag off the panel";
    // Closed, the panel takes nothing.
    panel->Hide();
    Engine::Step();
    EXPECT_FALSE(panel->CapturesPointer(OnPanel()));
    Tap(OnPanel());
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace vb::test
