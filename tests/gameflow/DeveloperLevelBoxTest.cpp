/*
 * Types text into the developer level box and presses its button: a whole number restarts the game
 * at that level, while other text is replaced by Error, logged, and leaves the level as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "tests/gameflow/GameFlowFixture.h"

namespace Pellow::test {
namespace {

using DeveloperLevelBoxTest = GameFlowFixture;

TEST_F(DeveloperLevelBoxTest, AWholeNumberPlaysThatLevelAnythingElseShowsError) {
    StartUp(1);
    vb::InputField* box = vb::GameObject::Create("LevelNumber")->AddComponent<vb::InputField>();
    vb::Button* button = vb::GameObject::Create("SetLevel")->AddComponent<vb::Button>();
    int other = 0;
    // Added before the box takes over the button, so this counter shows whether an earlier
    // listener survived. It must still be 0 after all four presses.
    button->onClick.AddListener([&] { ++other; });
    game->SetDeveloperLevelBox(box, button);
    EXPECT_EQ(button->onClick.listenerCount(), 1) << "the box's button does only this";

    box->SetText("3");
    button->Press();
    EXPECT_EQ(game->Level(), 3);
    EXPECT_GE(StepUntil([&] { return ActiveKey() == "FLOW_B1"; }), 0);

    // The text 2x starts with a digit and must still be refused as a whole, and empty text counts
    // as an error too.
    for (const char* bad : {"two", "2x", ""}) {
        SCOPED_TRACE(bad);
        box->SetText(bad);
        vb::LogCapture log;
        button->Press();
        EXPECT_EQ(box->text(), "Error");
        EXPECT_TRUE(log.Contains("Invalid level number", vb::LogLevel::Error));
        EXPECT_EQ(game->Level(), 3);
    }
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace Pellow::test
