/*
 * Drives one game controller through begin, win, failure, restart and moving on to the next level,
 * and checks flags, screens, events, tracked analytics and stored records on the way. Tests
 * prepare campaign or stored values first, call StartUp with a progress number, then begin an
 * attempt and step the engine frame by frame, because screens and level switches arrive later than
 * the call that asks for them. Event handlers copy the state at the moment of the event, since it
 * has moved on by the time the test can look. The second fixture adds a figure whose flips can be
 * produced on demand for the record tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Character.h"
#include "character/CharacterFlipCounter.h"
#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/GameConfig.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/PlayerController.h"
#include "tests/gameflow/GameFlowFixture.h"

namespace Pellow::test {

class GameControllerTest : public GameFlowFixture {
protected:
    // Only marks the goals. The win timeline test steps one frame afterwards before it expects the
    // win flags, while other tests call LevelComplete directly.
    void CompleteGoals() {
        for (auto& goal : levels->ActiveLevel()->LevelGoals()) goal->SetComplete();
    }
    int Tracked(const std::string& name) const { return analytics->Count(name); }
};

TEST_F(GameControllerTest, BeginGameStartsAnAttempt) {
    StartUp();
    int begins = 0;
    // Subscribed before the attempt starts, so that the begin event raised within SkipRightToLevel
    // is counted; no frame is stepped in between.
    game->OnGameBegin.Subscribe([&] { ++begins; });
    EXPECT_FALSE(game->IsGameInProgress());
    game->SkipRightToLevel();
    EXPECT_TRUE(game->IsGameInProgress());
    EXPECT_FALSE(game->IsLevelWon());
    EXPECT_FALSE(game->IsLevelComplete());
    EXPECT_EQ(begins, 1);
    EXPECT_TRUE(Shown(inGame));
    EXPECT_EQ(Tracked("Level Begin"), 1);
}

// The win by goals: flags at once, the win theme 2 s later and the level-complete screen once the
// completion delay has passed (right after the theme when the delay is 2 s or less).
TEST_F(GameControllerTest, WinTimelineFollowsTheCompletionDelay) {
    GameConfig* config = ConfigFinder::Instance()->GameConfig();
    const float shipped = config->LevelCompleteUIDelay;
    // The delays lie on both sides of the 2 s theme. With 4.5 the screen is due 2.5 s after the
    // theme, at 4.5 s; with 1.0 it is held back to 2 s and comes together with the theme.
    for (float delay : {3.0f, 4.5f, 2.0f, 1.0f}) {
        SCOPED_TRACE(delay);
        config->LevelCompleteUIDelay = delay;
        // A new capture for each delay, so that the theme search and the count of one are not
        // satisfied or spoilt by messages from the round before.
        vb::LogCapture log;
        StartUp();
        game->BeginGame();
        CompleteGoals();
        vb::Engine::Step();
        ASSERT_TRUE(game->IsLevelWon());
        EXPECT_TRUE(game->IsLevelComplete());
        // A won attempt still counts as in progress; a failed one does not.
        EXPECT_TRUE(game->IsGameInProgress());
        float theme = StepUntil([&] { return log.Contains("Playing the win theme"); });
        EXPECT_NEAR(theme, 2.0f, 1.5f * kFrame);
        EXPECT_EQ(Shown(levelComplete), delay <= 2.0f);
        float screen = StepUntil([&] { return Shown(levelComplete); });
        // The second wait starts where the first ended, so the two are added to get the time since
        // the win: for a delay of 3, about 2 + 1 = 3 s.
        EXPECT_NEAR(theme + screen, std::max(delay, 2.0f), 2.5f * kFrame);
        EXPECT_FALSE(Shown(inGame));
        EXPECT_EQ(log.Count("Show level complete view"), 1);
        // The win is processed once; a failure after it changes nothing.
        game->LevelComplete();
        game->FailedLevel();
        // A full second, longer than the half second after which a failed screen would show up.
        vb::Engine::StepFrames(60);
        EXPECT_EQ(Tracked("Level Finished"), 1);
        EXPECT_TRUE(game->IsGameInProgress());
        EXPECT_FALSE(Shown(failed));
        // Each delay gets a freshly built fixture. The framework calls SetUp before the test body
        // and TearDown after it, so the round must end with SetUp to keep the pairs matched.
        TearDown();
        SetUp();
        // Looked up again after the rebuild, so that the next delay and the final restore go to
        // the current config.
        config = ConfigFinder::Instance()->GameConfig();
    }
    config->LevelCompleteUIDelay = shipped;
}

TEST_F(GameControllerTest, FailureShowsTheFailedScreenAfterHalfASecond) {
    StartUp();
    // The failure is measured against this starting count, not against an assumed zero.
    int totalFails = game->TotalFails();
    game->BeginGame();
    game->FailedLevel();
    EXPECT_FALSE(game->IsGameInProgress());
    EXPECT_FALSE(game->IsLevelWon());
    EXPECT_EQ(game->TotalFails(), totalFails + 1);
    float shown = StepUntil([&] { return Shown(failed); });
    EXPECT_NEAR(shown, 0.5f, 1.5f * kFrame);
    EXPECT_FALSE(Shown(inGame));
    // A win reported for the failed attempt is ignored.
    CompleteGoals();
    // Both routes to a win are tried on the failed attempt: the completed goals and the direct
    // call.
    game->LevelComplete();
    vb::Engine::StepFrames(10);
    EXPECT_FALSE(game->IsLevelWon());
    EXPECT_EQ(Tracked("Level Failed"), 1);
}

TEST_F(GameControllerTest, TestLevelsCannotBeLostAndNoAttemptNeitherWinsNorFails) {
    StartUp();
    // No attempt has begun yet, so neither call may change the win flag or the failure count.
    game->LevelComplete();
    game->FailedLevel();
    EXPECT_FALSE(game->IsLevelWon());
    EXPECT_EQ(game->TotalFails(), 0);
    levels->ActiveLevel()->SetLevelMechanicType(LevelType::TestLevel);
    game->BeginGame();
    game->FailedLevel();
    EXPECT_TRUE(game->IsGameInProgress());
    EXPECT_EQ(game->TotalFails(), 0);
    // Outlasts the half-second delay of the failed screen, so a screen that was merely late would
    // be caught.
    vb::Engine::StepFrames(60);
    EXPECT_FALSE(Shown(failed));
}

// Level time sums the failed attempts and the winning one, and stops at the win.
TEST_F(GameControllerTest, TimeOnLevelSumsAttemptsAndStopsAtTheWin) {
    StartUp();
    game->BeginGame();
    vb::Engine::StepFrames(60);
    game->FailedLevel();
    // These 30 frames fall between attempts and must add nothing: the reading stays at about 1 s,
    // the 60 frames played.
    vb::Engine::StepFrames(30);
    float afterFail = game->TimeSpentOnLevel();
    EXPECT_NEAR(afterFail, 1.0f, 2 * kFrame);
    game->RestartGame(false);
    ASSERT_GE(StepUntil([&] { return game->IsGameInProgress(); }), 0.0f);
    vb::Engine::StepFrames(30);
    // About 1 s from the failed attempt plus 30 frames of the new one gives 1.5 s. The wider
    // tolerance covers the frames around the restart.
    EXPECT_NEAR(game->TimeSpentOnLevel(), afterFail + 0.5f, 4 * kFrame);
    game->LevelComplete();
    vb::Engine::StepFrames(120);
    // After the win the reading is zero; it does not stay at the 1.5 s total.
    EXPECT_EQ(game->TimeSpentOnLevel(), 0.0f);
}

TEST_F(GameControllerTest, GravityIsSetEveryFrame) {
    // A deliberately different gravity, which a single frame must replace. The config holds a
    // positive strength, applied downwards as negative y.
    vb::Physics::SetGravity({0, -1, 0});
    vb::Engine::Step();
    EXPECT_FLOAT_EQ(vb::Physics::gravity().y, -ConfigFinder::Instance()->GameConfig()->Gravity);
}

// The reset event comes once per level switch, after the new level is active and before the next
// attempt begins; with the menu shown no attempt begins.
TEST_F(GameControllerTest, ResetComesOncePerSwitchBetweenActivationAndBegin) {
    StartUp();
    struct Seen {
        std::string key;
        bool inProgress;
        bool mapALoaded;
    };
    std::vector<Seen> seen;
    // Records key, progress flag and map state inside the event, as the attempt begins soon
    // afterwards and would hide the order.
    game->OnResetGame.Subscribe([&] { seen.push_back({ActiveKey(), game->IsGameInProgress(), Loaded("Map_FlowA")}); });
    game->BeginGame();
    game->FailedLevel();
    game->RestartGame(false);
    EXPECT_FALSE(game->IsGameInProgress());
    ASSERT_GE(StepUntil([&] { return game->IsGameInProgress(); }), 0.0f);
    // Extra frames after the begin give a surplus second reset time to show up before the count is
    // checked.
    vb::Engine::StepFrames(30);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key, "FLOW_A1");
    EXPECT_FALSE(seen[0].inProgress);

    // Continue twice: inside map A, then across to map B (unloaded before the reset).
    game->LevelComplete();
    game->ContinueNextLevel(false);
    ASSERT_GE(StepUntil([&] { return game->IsGameInProgress(); }), 0.0f);
    game->LevelComplete();
    game->ContinueNextLevel(false);
    ASSERT_GE(StepUntil([&] { return game->IsGameInProgress(); }), 0.0f);
    vb::Engine::StepFrames(30);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].key, "FLOW_A2");
    EXPECT_EQ(seen[2].key, "FLOW_B1");
    EXPECT_FALSE(seen[2].mapALoaded);
    EXPECT_FALSE(seen[2].inProgress);
    EXPECT_TRUE(Loaded("Map_FlowB"));

    // Passing true restarts into the menu: a fourth reset comes, but after 60 frames there is
    // still no attempt and no in-game screen.
    game->RestartGame(true);
    vb::Engine::StepFrames(60);
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_FALSE(game->IsGameInProgress());
    EXPECT_FALSE(Shown(inGame));
}

// The tutorial's last level hands over to the main campaign before the next level loads.
TEST_F(GameControllerTest, FinishingTheTutorialSwitchesToTheMainCampaign) {
    // Chosen before StartUp, so that progress 2 is read in the tutorial campaign, where it is the
    // last level.
    levels->SetActiveCampaign(tutorialCampaign.get());
    StartUp(2);
    EXPECT_EQ(ActiveKey(), "FLOW_A2");
    game->BeginGame();
    game->LevelComplete();
    std::string keyAtReset;
    game->OnResetGame.Subscribe([&] { keyAtReset = ActiveKey(); });
    game->ContinueNextLevel(false);
    // Checked before any frame is stepped: the campaign changes within the call, while the level
    // itself loads over later frames.
    EXPECT_EQ(levels->ActiveCampaign(), mainCampaign.get());
    EXPECT_TRUE(campaigns->GetCampaignProgress(tutorialCampaign.get()).Completed);
    ASSERT_GE(StepUntil([&] { return game->IsGameInProgress(); }), 0.0f);
    EXPECT_EQ(keyAtReset, "FLOW_A1");
    EXPECT_EQ(campaigns->GetActiveCampaignProgress(), 1);
}

// A level's first attempt draws the same random numbers (shards, sparks, forces) whatever was drawn
// before it; another level draws its own.
TEST_F(GameControllerTest, ALevelsFirstAttemptDrawsTheSameRandomNumbersWhateverCameBefore) {
    StartUp();
    struct Begun {
        std::string key;
        std::vector<float> draws;
    };
    std::vector<Begun> begun;
    // Draws at the very start of each attempt, so the numbers show the generator's state as the
    // level hands it over.
    game->OnGameBegin.Subscribe([&] {
        std::vector<float> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(vb::Random::value());
        begun.push_back({ActiveKey(), draws});
    });
    auto playOn = [&] { ASSERT_GE(StepUntil([&] { return game->IsGameInProgress(); }), 0.0f); };
    vb::Random::InitState(7);
    game->BeginGame();
    // On to the next level, and back to the first after other numbers were drawn.
    game->LevelComplete();
    game->ContinueNextLevel(false);
    playOn();
    // Disturbs the generator with another seed and five draws. The first level's numbers can match
    // again only if the generator is set anew for the level before the begin event.
    vb::Random::InitState(1234);
    for (int i = 0; i < 5; ++i) vb::Random::value();
    game->SetLevelAndRestart(1);
    playOn();
    ASSERT_EQ(begun.size(), 3u);
    EXPECT_EQ(begun[0].key, "FLOW_A1");
    EXPECT_EQ(begun[1].key, "FLOW_A2");
    EXPECT_EQ(begun[2].key, "FLOW_A1");
    EXPECT_EQ(begun[2].draws, begun[0].draws);
    EXPECT_NE(begun[1].draws, begun[0].draws);
}

// ---- best flips ----

class HighScoreTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        vb::GameObject* figure = vb::GameObject::Create("Figure");
        character = figure->AddComponent<Character>();
        counter = character->FlipCounter();
        counter->Init(character);
        vb::GameObject* playerObject = vb::GameObject::Create("PlayerController");
        playerObject->AddComponent<XYInputHandler>();
        player = playerObject->AddComponent<PlayerController>();
        player->SetCharacter(character);
    }
    // Turns the counter's measured body through whole revolutions, one flip each.
    void Flip(int flips) {
        vb::Vector3 axis{1, 0, 0};
        // Tries one turning direction and then the other, since just one of them needs to count as
        // a flip. The reset drops what the first try left; zero flips needs no second try.
        for (float sign : {1.0f, -1.0f}) {
            counter->Reset();
            vb::Vector3 up{0, 1, 0};
            counter->Measure(up, axis, 10);
            for (int step = 1; step <= flips * 18; ++step)
                counter->Measure(vb::Quaternion::AngleAxis(sign * 20.0f * step, axis) * up, axis, 10);
            if (counter->Flips() > 0 || flips == 0) break;
        }
        // A failed assertion here leaves only this helper, and the calling test runs on.
        ASSERT_EQ(counter->Flips(), flips);
    }
    Character* character = nullptr;
    CharacterFlipCounter* counter = nullptr;
    PlayerController* player = nullptr;
};

TEST_F(HighScoreTest, BestFlipsTable) {
    struct Case {
        const char* name;
        int stored;  // -1: nothing stored
        int flips;
        int expectStored;
        bool expectNew;
    };
    // With nothing stored even zero flips is a record, while an equal count is not.
    const Case cases[] = {
        {"none stored, no flips", -1, 0, 0, true},
        {"lower stored", 1, 3, 3, true},
        {"equal stored", 2, 2, 2, false},
        {"higher stored", 5, 3, 5, false},
    };
    StartUp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->RestartGame(false);
        ASSERT_GE(StepUntil([&] { return game->IsGameInProgress(); }), 0.0f);
        // Cleared for every row, so that the value written by the row before cannot stand in for
        // "nothing stored".
        vb::StoredSettings::DeleteKey("FLOW_A1level_medal");
        if (c.stored >= 0) vb::StoredSettings::SetInt("FLOW_A1level_medal", c.stored);
        Flip(c.flips);
        EXPECT_EQ(game->ActiveLevelKeyAwardStringWithPlaycount(), "FLOW_A1level_medal");
        game->CheckIfNewHighScore();
        // The fallback of -7 appears in no row, so a missing key cannot pass for a stored result.
        EXPECT_EQ(vb::StoredSettings::GetInt("FLOW_A1level_medal", -7), c.expectStored);
        EXPECT_EQ(game->IsNewHighScore(), c.expectNew);
        EXPECT_FALSE(vb::StoredSettings::HasKey("FLOW_A1level_bonus"));
    }
}

// From the second playthrough the keys carry its number, start empty, and the first one's stay.
TEST_F(HighScoreTest, SecondPlaythroughUsesItsOwnKeys) {
    vb::StoredSettings::SetInt("FLOW_A1level_medal", 4);
    StartUp(4);  // three levels a loop: level 4 is FLOW_A1 again
    EXPECT_EQ(ActiveKey(), "FLOW_A1");
    EXPECT_EQ(game->PlaythroughCount(), 1);
    EXPECT_EQ(game->ActiveLevelKeyAwardStringWithPlaycount(), "FLOW_A1level_medal1");
    Flip(1);
    game->CheckIfNewHighScore();
    EXPECT_TRUE(game->IsNewHighScore());
    EXPECT_EQ(vb::StoredSettings::GetInt("FLOW_A1level_medal1", -1), 1);
    EXPECT_EQ(vb::StoredSettings::GetInt("FLOW_A1level_medal", -1), 4);
    // The last level of the second loop still reads the second loop's keys.
    campaigns->SetActiveCampaignProgress(6);
    // With three levels a loop the counts follow (progress - 1) / 3 in whole numbers: 4 and 6 give
    // 1, 7 gives 2.
    EXPECT_EQ(game->PlaythroughCount(), 1);
    campaigns->SetActiveCampaignProgress(7);
    EXPECT_EQ(game->PlaythroughCount(), 2);
}

TEST_F(HighScoreTest, BonusWonIsStoredUnderTheBonusKey) {
    vb::StoredSettings::SetInt("FLOW_A1level_medal", 3);
    StartUp();
    // Two flips stay below the stored three, so the new record can come only from the bonus, and
    // the stored flips must remain 3.
    Flip(2);
    levels->ActiveLevel()->BonusObjectiveCompleted();
    game->CheckIfNewHighScore();
    EXPECT_TRUE(game->IsNewHighScore());
    EXPECT_EQ(vb::StoredSettings::GetInt("FLOW_A1level_bonus", 0), 1);
    EXPECT_EQ(vb::StoredSettings::GetInt("FLOW_A1level_medal", 0), 3);
}

}  // namespace Pellow::test
