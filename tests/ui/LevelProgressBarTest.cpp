#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <unistd.h>

#include "app/src/Autoplay.h"
#include "app/src/CommandLine.h"
#include "app/src/EngineSetup.h"
#include "character/Character.h"
#include "character/CharacterProps.h"
#include "character/HeldProp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/LevelProgressBar.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/TutorialPartUI.h"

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

// At the start of every attempt of the first five shipped levels (the tutorial's two and the main
// campaign's first three) the tap-to-jump hint stands clear of the ball in the figure's hands, on both
// phone sizes.
TEST(LevelProgressBarPlayTest, TheHintStandsClearOfTheBallWhenAnAttemptBegins) {
    Velbrook::CommandLine options;
    options.headless = true;
    options.dataDir = VB_SOURCE_DATA_DIR;
    fs::path save = fs::temp_directory_path() / ("velbrook-hint-" + std::to_string(::getpid()));
    fs::remove_all(save);
    options.saveDir = save.string();
    ASSERT_TRUE(Velbrook::StartEngine(options, false));
    vb::SceneManager::LoadSceneAsync(vb::SceneManager::GetSceneNameByBuildIndex(0));
    auto playing = [] { return ScreenFlow::Game() && ScreenFlow::Game()->IsGameInProgress(); };
    auto check = [](int w, int h) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        InGameViewModel* screen = nullptr;
        for (InGameViewModel* s : vb::GameObject::FindObjectsOfType<InGameViewModel>(true)) screen = s;
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->TapToJumpUI(), nullptr);
        Character* figure = ScreenFlow::PlayerCharacter();
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(figure->Props(), nullptr);
        HeldProp* ball = figure->Props()->ActiveProp();
        ASSERT_NE(ball, nullptr);
        vb::Screen::SetSize(w, h);
        vb::Canvas::ForceUpdateCanvases();
        vb::Camera* camera = vb::Camera::main();
        ASSERT_NE(camera, nullptr);
        vb::Vector3 p = camera->WorldToScreenPoint(ball->transform()->position());
        vb::Rect hint = screen->TapToJumpUI()->GetComponent<vb::RectTransform>()->worldRect();
        // The ball's size on screen, as a margin round its centre.
        float margin = 0.06f * static_cast<float>(h);
        vb::Rect around(p.x - margin, p.y - margin, 2 * margin, 2 * margin);
        EXPECT_FALSE(hint.Overlaps(around)) << "ball at " << p.x << ", " << p.y << "; hint from " << hint.yMin()
                                            << " to " << hint.yMax();
    };
    Velbrook::Autoplay bot("bronze", 5);
    bool wasPlaying = false;
    int checked = 0;
    for (int i = 0; i < 60 * 300 && !bot.finished(); ++i) {
        bot.BeforeFrame();
        vb::Engine::Step(vb::Engine::kHeadlessFrameTime);
        bool now = playing();
        if (now && !wasPlaying) {
            // The figure stands at the start with the ball while the player reads the hint (a second).
            vb::Engine::StepFrames(60);
            Character* figure = ScreenFlow::PlayerCharacter();
            if (figure && !figure->Jumped()) {
                check(540, 960);
                check(720, 1280);
                ++checked;
            }
        }
        wasPlaying = now;
    }
    EXPECT_GE(checked, 5);
    Velbrook::StopEngine();
    fs::remove_all(save);
}

}  // namespace
}  // namespace Pellow::test
