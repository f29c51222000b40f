#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/src/Autoplay.h"
#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "character/Character.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/LevelProgressBar.h"
#include "ui/screens/ScreenFlow.h"

namespace Pellow::test {
namespace {

namespace fs = std::filesystem;

// The shipped game, headless, on a fresh save: the bot plays the first level while the test reads the
// in-level screen's progress bar frame by frame.
TEST(LevelProgressBarPlayTest, TheBarFollowsTheFigureThroughARealAttempt) {
    Velbrook::CommandLine options;
    options.headless = true;
    options.dataDir = VB_SOURCE_DATA_DIR;
    fs::path save = fs::temp_directory_path() / ("velbrook-progress-" + std::to_string(::getpid()));
    fs::remove_all(save);
    options.saveDir = save.string();
    ASSERT_TRUE(Velbrook::StartEngine(options, false));
    vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
    auto playing = [] { return ScreenFlow::Game() && ScreenFlow::Game()->IsGameInProgress(); };
    for (int i = 0; i < 600 && !playing(); ++i) vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
    ASSERT_TRUE(playing());
    InGameViewModel* screen = nullptr;
    for (InGameViewModel* s : vb::GameObject::FindObjectsOfType<InGameViewModel>(true)) screen = s;
    ASSERT_NE(screen, nullptr);
    LevelProgressBar* bar = screen->ProgressBar();
    ASSERT_NE(bar, nullptr);

    Velbrook::Autoplay bot("bronze", 1);
    float beforeJump = -1, highestInFlight = 0, highestFill = 0, atDunk = -1;
    int framesInFlight = 0;
    for (int i = 0; i < 60 * 120 && !bot.finished(); ++i) {
        bot.BeforeFrame();
        vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        Character* figure = ScreenFlow::PlayerCharacter();
        if (!figure || !playing()) continue;
        if (!figure->Jumped()) {
            beforeJump = std::max(beforeJump, bar->Percent());
            continue;
        }
        ++framesInFlight;
        highestInFlight = std::max(highestInFlight, bar->Percent());
        highestFill = std::max(highestFill, bar->Fill());
        if (figure->HasDunked() && atDunk < 0) atDunk = bar->Percent();
    }
    ASSERT_FALSE(bot.reports().empty());
    EXPECT_TRUE(bot.reports().front().won);
    EXPECT_GT(framesInFlight, 30);
    // Standing at the start the figure has come nowhere; in flight it closes on the hoop, and the bar
    // (eased a tenth of the gap a frame) follows.
    EXPECT_LT(beforeJump, 0.1f);
    EXPECT_GT(highestInFlight, 0.8f);
    EXPECT_GT(highestFill, 0.7f);
    EXPECT_GT(atDunk, 0.8f);
    Velbrook::StopEngine();
    fs::remove_all(save);
}

}  // namespace
}  // namespace Pellow::test
