/*
 * Drives the tutorial level frame by frame on a fake clock and checks how it bends time, holds
 * back the player's input and records completion. The fixture builds a small game by hand, and the
 * tests steer it through three inputs: a simulated finger, the jump flag on the figure and the
 * made action of the ball. Results are read from the global time scale, the in-game view model,
 * the tutorial screen and the stored settings. The first three tests call the slow-down methods
 * directly. The others play an attempt, which needs the tutorial started, the game in progress and
 * the figure jumped before coaching shows.
 */
#include <gtest/gtest.h>

#include <memory>

#include "character/Character.h"
#include "character/CharacterProps.h"
#include "character/HeldProp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/StoredSettings.h"
#include "engine/tween/Tween.h"
#include "foundation/config/TutorialLevelConfig.h"
#include "gameflow/GameController.h"
#include "gameflow/PlayerController.h"
#include "gameflow/tutorial/TutorialLevel.h"
#include "tests/support/EngineFixture.h"
#include "ui/UIService.h"
#include "ui/ViewStack.h"
#include "ui/screens/InGameViewModel.h"
#include "ui/screens/TutorialViewModel.h"

namespace Pellow::test {
namespace {

constexpr float cFrame = 0.01f;  // the fake clock's frame

// Holds the scene every test starts from. The raw pointers refer to components that belong to
// their game objects; the config is the one object the fixture owns itself.
class TutorialLevelTest : public vb::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        // The expected physics steps below are multiples of this 0.02 base, so it is set
        // explicitly before anything slows time.
        vb::Time::SetFixedDeltaTime(0.02f);
        _game = vb::GameObject::Create("Game")->AddComponent<GameController>();
        auto* ui = vb::GameObject::Create("UI");
        auto* stack = ui->AddComponent<ViewStack>();
        ui->AddComponent<UIService>();
        _tutorialScreen = vb::GameObject::Create("TutorialScreen")->AddComponent<TutorialViewModel>();
        _inGame = vb::GameObject::Create("InGame")->AddComponent<InGameViewModel>();
        stack->PushViewModel(_tutorialScreen);
        stack->PushViewModel(_inGame);

        auto* figure = vb::GameObject::Create("Figure");
        _figure = figure->AddComponent<Character>();
        auto* props = vb::GameObject::Create("Props");
        props->transform()->SetParent(figure->transform(), false);
        auto* characterProps = props->AddComponent<CharacterProps>();
        characterProps->Init(_figure);
        auto* ball = vb::GameObject::Create("Ball");
        ball->transform()->SetParent(props->transform(), false);
        _ball = ball->AddComponent<HeldProp>();
        characterProps->ActivateProp(_ball);
        auto* player = vb::GameObject::Create("Player")->AddComponent<PlayerController>();
        player->SetCharacter(_figure);

        _config = std::make_unique<TutorialLevelConfig>();
        _config->WithFlip = true;
        _tutorial = vb::GameObject::Create("Level")->AddComponent<TutorialLevel>();
        _tutorial->SetConfig(_config.get());
        _tutorial->SetSettingsKey("tutorial_01");
        // The lambda reads the flag each time it is called, so a test presses or lifts the finger
        // just by assigning _fingerDown between frames.
        _tutorial->SetPointerSource([this] { return _fingerDown; });
    }
    // Time scale and fixed step are global, and several tests end with time stopped or slowed, so
    // both go back to normal here to keep one test from affecting the next.
    void TearDown() override {
        vb::Time::SetTimeScale(1);
        vb::Time::SetFixedDeltaTime(0.02f);
        EngineFixture::TearDown();
    }
    // Counts seconds of the fake clock, not of scaled game time, so it still ends when the time
    // scale is 0. The 1e-4 slack absorbs float error in the running sum: 0.05 gives five steps,
    // not a sixth when the sum falls just short.
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += cFrame) vb::Engine::Step(cFrame);
    }

    GameController* _game = nullptr;
    TutorialViewModel* _tutorialScreen = nullptr;
    InGameViewModel* _inGame = nullptr;
    Character* _figure = nullptr;
    HeldProp* _ball = nullptr;
    // Tests change its fields after SetUp has already handed the raw pointer to the tutorial.
    std::unique_ptr<TutorialLevelConfig> _config;
    TutorialLevel* _tutorial = nullptr;
    bool _fingerDown = false;
};

TEST_F(TutorialLevelTest, SlowDownEasesToTheSlowScaleThenStopsTime) {
    _tutorial->SlowDownTime(0.1f);
    Run(0.05f);
    EXPECT_GT(vb::Time::timeScale(), 0.05f);
    EXPECT_LT(vb::Time::timeScale(), 1.0f);
    // The physics step follows the time scale while slowing.
    EXPECT_NEAR(vb::Time::fixedDeltaTime(), 0.02f * vb::Time::timeScale(), 1e-6f);
    // 0.11 s in total, one frame past the 0.1 s tween, so the stop tween may just have begun; the
    // 0.01 tolerance covers that.
    Run(0.06f);
    EXPECT_NEAR(vb::Time::timeScale(), 0.05f, 0.01f);
    // Then to a standstill over twice the tween time.
    Run(0.1f);
    EXPECT_GT(vb::Time::timeScale(), 0.0f);
    EXPECT_LT(vb::Time::timeScale(), 0.05f);
    // Now 0.33 s in total, past the 0.1 + 0.2 = 0.3 s that both tweens take.
    Run(0.12f);
    EXPECT_EQ(vb::Time::timeScale(), 0.0f);
    // The physics step stays near 0.02 * 0.05 = 0.001 and does not follow the scale down to 0.
    EXPECT_NEAR(vb::Time::fixedDeltaTime(), 0.02f * 0.05f, 2e-4f);
    // A second slow-down waits for the next speed-up or reset.
    _tutorial->SlowDownTime(0.1f);
    EXPECT_FALSE(vb::Tween::IsTweening(TutorialLevel::cSlowDownTimeTweenId));
}

TEST_F(TutorialLevelTest, ResetMidTweenLeavesNormalTime) {
    for (float into : {0.05f, 0.15f}) {  // during the slow-down tween, then during the stop tween
        _tutorial->SlowDownTime(0.1f);
        Run(into);
        ASSERT_LT(vb::Time::timeScale(), 1.0f);
        _tutorial->Reset();
        EXPECT_EQ(vb::Time::timeScale(), 1.0f);
        // Longer than both tweens together, so one that survived the reset would show up as a
        // changed scale.
        Run(0.5f);
        EXPECT_EQ(vb::Time::timeScale(), 1.0f) << into;
        EXPECT_EQ(vb::Time::fixedDeltaTime(), 0.02f) << into;
    }
}

// No frame is stepped in this test, so each change has to take effect inside the call itself.
TEST_F(TutorialLevelTest, TweeningOffFreezesAtOnceAndRestoresAtOnce) {
    _config->UseTweeningToSlowDownTime = false;
    _tutorial->SlowDownTime(0.1f);
    EXPECT_EQ(vb::Time::timeScale(), 0.0f);
    _tutorial->SpeedTimeBackUp(0.1f);
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
    // Slow-down is not allowed again until a reset.
    _tutorial->SlowDownTime(0.1f);
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
    _tutorial->Reset();
    _tutorial->SlowDownTime(0.1f);
    EXPECT_EQ(vb::Time::timeScale(), 0.0f);
}

TEST_F(TutorialLevelTest, HoldIsForcedOffUntilTheFlipTimeThenFollowsTheFinger) {
    EXPECT_TRUE(_tutorial->TryStartTutorial());
    EXPECT_FALSE(_tutorialScreen->gameObject()->activeSelf());
    Run(0.1f);
    // Nothing shows before the jump of an attempt.
    EXPECT_FALSE(_tutorialScreen->gameObject()->activeSelf());
    _game->SetGameInProgress(true);
    _figure->SetJumped(true);
    Run(cFrame * 2);
    EXPECT_TRUE(_tutorialScreen->gameObject()->activeSelf());

    // Before the flip time the hold is forced off every frame, whatever the player does.
    int forced = 0;
    // Stops two frames short so that no step inside the loop crosses the flip time.
    while (_figure->TimeSinceJump() < _config->TimeBeforeFlip - 2 * cFrame) {
        // Set again before each step, so a false afterwards can come only from that frame's
        // update.
        _inGame->SetPlayerHoldingDown(true);
        vb::Engine::Step(cFrame);
        EXPECT_FALSE(_inGame->PlayerHoldingDown()) << _figure->TimeSinceJump();
        ++forced;
    }
    // Guards against the loop ending early and the checks inside it passing without having run.
    EXPECT_GT(forced, 30);
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
    // At the flip time, with the finger up, time slows down.
    Run(0.05f);
    EXPECT_LT(vb::Time::timeScale(), 1.0f);
    // Holding speeds time back up (each held frame restarts the speed-up from where it is) and passes
    // the hold on.
    const float slowed = vb::Time::timeScale();
    _fingerDown = true;
    Run(0.15f);
    EXPECT_TRUE(_inGame->PlayerHoldingDown());
    EXPECT_GT(vb::Time::timeScale(), 0.9f);
    EXPECT_GT(vb::Time::timeScale(), slowed);
    // Letting go too early slows time again.
    const float spedUp = vb::Time::timeScale();
    _fingerDown = false;
    Run(0.05f);
    EXPECT_LT(vb::Time::timeScale(), spedUp);
}

TEST_F(TutorialLevelTest, LandingCoachingThenCompleteIsStored) {
    // Without the flip, the hold is held back until the dunk time instead of the flip time.
    _config->WithFlip = false;
    _tutorial->TryStartTutorial();
    _game->SetGameInProgress(true);
    _figure->SetJumped(true);
    // Up to the dunk time the hold stays off.
    while (_figure->TimeSinceJump() < _config->TimeBeforeDunk - 2 * cFrame) {
        _inGame->SetPlayerHoldingDown(true);
        vb::Engine::Step(cFrame);
        EXPECT_FALSE(_inGame->PlayerHoldingDown());
    }
    // Crosses the dunk time with the finger still up, so the press that follows is the first hold.
    Run(0.05f);
    // Holding slows time and holds.
    _fingerDown = true;
    Run(0.05f);
    EXPECT_TRUE(_inGame->PlayerHoldingDown());
    EXPECT_LT(vb::Time::timeScale(), 1.0f);
    // Releasing restores normal time at once.
    _fingerDown = false;
    Run(cFrame);
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
    EXPECT_FALSE(_inGame->PlayerHoldingDown());
    // A second hold stops time at once.
    _fingerDown = true;
    // A single frame is enough here, whereas the first hold above was given five frames and had
    // only to slow time.
    Run(cFrame);
    EXPECT_EQ(vb::Time::timeScale(), 0.0f);
    _fingerDown = false;
    Run(cFrame);
    // Going through the holds does not count as completion; the key appears after the ball's made
    // action.
    EXPECT_FALSE(vb::StoredSettings::HasKey("tutorial_01"));

    _ball->MadeAction();
    Run(0.3f);
    EXPECT_EQ(vb::StoredSettings::GetString("tutorial_01"), TutorialLevel::cCompleteValue);
    EXPECT_FALSE(_tutorial->TutorialRunning());
    EXPECT_FALSE(_tutorialScreen->gameObject()->activeSelf());
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
}

TEST_F(TutorialLevelTest, ResetEventDuringAnAttemptStopsTheCoaching) {
    _tutorial->TryStartTutorial();
    _game->SetGameInProgress(true);
    _figure->SetJumped(true);
    // Runs past the flip time with the finger up, so the reset arrives while time is already
    // slowed.
    Run(0.5f);
    ASSERT_TRUE(_tutorial->TutorialRunning());
    ASSERT_LT(vb::Time::timeScale(), 1.0f);
    // Goes through the game's event rather than the tutorial's own Reset, which checks that the
    // tutorial is listening to it.
    _game->OnResetGame.Invoke();
    EXPECT_FALSE(_tutorial->TutorialRunning());
    Run(0.5f);
    EXPECT_EQ(vb::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace Pellow::test
