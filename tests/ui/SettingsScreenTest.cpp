#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tests/ui/ScreenFixture.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/SettingsViewModel.h"

namespace Pellow::test {

// The in-level screen's menu button over the settings screen, both from their prefabs in the view stack.
class SettingsScreenTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeLevel(1, 2, 3, LevelAward::Bronze);
        inGame = LoadScreen<InGameViewModel>("InGameScreen");
        settings = LoadScreen<SettingsViewModel>("SettingsScreen");
        ASSERT_NE(inGame, nullptr);
        ASSERT_NE(settings, nullptr);
        inGame->Show();
        vb::Engine::Step();
    }
    // Graphics of the settings screen that the canvas draws this frame.
    int DrawnSettingsGraphics() const {
        int n = 0;
        for (const vb::Canvas::Item& item : ui->Canvas()->CollectItems())
            if (item.visible && item.graphic->transform()->IsChildOf(settings->transform()) && item.graphic->color().a > 0) ++n;
        return n;
    }

    InGameViewModel* inGame = nullptr;
    SettingsViewModel* settings = nullptr;
};

TEST_F(SettingsScreenTest, MenuOpensAScreenThatCoversPlayAndClosesAgain) {
    EXPECT_EQ(DrawnSettingsGraphics(), 0);
    ASSERT_NE(inGame->SettingsButton(), nullptr);
    Tap(Centre(inGame->SettingsButton()));
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    EXPECT_TRUE(SettingsViewModel::IsOpen);
    EXPECT_GT(DrawnSettingsGraphics(), 3) << "a visible screen, not an empty one";

    // A touch on the open screen does not reach the play beneath.
    Touch(vb::InputEvent::Type::PointerDown, {540, 1300});
    vb::Engine::Step();
    EXPECT_FALSE(inGame->PlayerHoldingDown());
    Touch(vb::InputEvent::Type::PointerUp, {540, 1300});
    vb::Engine::Step();

    struct Case {
        const char* what;
        vb::Button* (SettingsViewModel::*button)() const;
    };
    for (const Case& c : {Case{"close", &SettingsViewModel::CloseButton}, Case{"resume", &SettingsViewModel::ResumeButton}}) {
        SCOPED_TRACE(c.what);
        if (!settings->gameObject()->activeSelf()) Tap(Centre(inGame->SettingsButton()));
        ASSERT_TRUE(SettingsViewModel::IsOpen);
        vb::Button* button = (settings->*c.button)();
        ASSERT_NE(button, nullptr);
        Tap(Centre(button));
        EXPECT_FALSE(settings->gameObject()->activeSelf());
        EXPECT_FALSE(SettingsViewModel::IsOpen);
        EXPECT_EQ(DrawnSettingsGraphics(), 0);
    }
    // Closed, the tap area takes touches again.
    Touch(vb::InputEvent::Type::PointerDown, {540, 1300});
    vb::Engine::Step();
    EXPECT_TRUE(inGame->PlayerHoldingDown());
}

}  // namespace Pellow::test
