/*
 * Checks a level's rules: awards from flips, the flips needed to pass, winning by goals, the
 * bonus, the final target and the errors reported for an incomplete level. Tests of pure rules
 * create a bare Level and call it directly. The others attach the child objects first, then call
 * Initiate, run Activate as a routine on the game controller and step frames before looking at the
 * result. Stored bests and bonus flags go through in-memory settings, which the fixture selects
 * again around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/storage/StoredSettings.h"
#include "gameflow/GameController.h"
#include "gameflow/Level.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/LevelTarget.h"
#include "mechanics/BasketballHoop.h"
#include "mechanics/LandingSpot.h"
#include "mechanics/PlayerStart.h"
#include "tests/support/EngineFixture.h"

namespace Pellow::test {

// One level object with a player start and the given number of goals, activated in a game that is
// in progress.
class LevelTest : public vb::test::EngineFixture {
protected:
    // The in-memory settings are chosen before the controller exists, so nothing it reads or
    // writes while starting can touch saved settings.
    void SetUp() override {
        EngineFixture::SetUp();
        vb::StoredSettings::UseInMemory();
        _game = vb::GameObject::Create("GameController")->AddComponent<GameController>();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        vb::StoredSettings::UseInMemory();
    }
    // The start and the goals are parented before Initiate and Activate, so that they are in place
    // when the level looks for them. The game is not put in progress here; a test that needs this
    // calls SetGameInProgress itself.
    Level* MakeLevel(int goals) {
        auto* go = vb::GameObject::Create("Level");
        Level* level = go->AddComponent<Level>();
        level->SetUniqueLevelKey("TEST_01");
        vb::GameObject::Create("PlayerStart")->AddComponent<PlayerStart>()->transform()->SetParent(go->transform());
        for (int i = 0; i < goals; ++i) {
            auto* g = vb::GameObject::Create("Goal");
            g->transform()->SetParent(go->transform());
            // Goals are kept in creation order, so a test can complete them one by one by index.
            _goals.push_back(g->AddComponent<LevelGoal>());
        }
        // The map runs the activation in its own routine: the level's object is inactive until then.
        level->Initiate();
        vb::StartRoutine(_game, level->Activate());
        // Activate is a routine, so frames have to pass before its effects can be read.
        vb::Engine::StepFrames(2);
        return level;
    }

    GameController* _game = nullptr;
    std::vector<LevelGoal*> _goals;
};

TEST_F(LevelTest, AwardLadder) {
    Level* level = vb::GameObject::Create("Level")->AddComponent<Level>();
    struct Case {
        int bronze, silver, gold, flips;
        LevelAward award;
    };
    // A threshold of 0 means that the medal is not on offer, not that it is free. With 1, 0, 6 and
    // 5 flips, gold is missed, silver is skipped and bronze is given; with 0, 0, 6 the same flips
    // earn nothing.
    for (const Case& c : std::vector<Case>{{1, 2, 3, 2, LevelAward::Silver},
                                           {1, 2, 3, 0, LevelAward::None},
                                           {1, 2, 3, 9, LevelAward::Gold},
                                           {1, 0, 6, 5, LevelAward::Bronze},
                                           {0, 0, 6, 5, LevelAward::None}}) {
        level->SetFlipThresholds(c.bronze, c.silver, c.gold);
        EXPECT_EQ(level->GetAwardLevelFromFlips(c.flips), c.award) << c.bronze << c.silver << c.gold << " " << c.flips;
    }
}

TEST_F(LevelTest, HighestAwardUsesTheStoredBest) {
    Level* level = vb::GameObject::Create("Level")->AddComponent<Level>();
    level->SetFlipThresholds(2, 4, 6);
    vb::StoredSettings::SetInt("best", 3);
    // The run's single flip is below the bronze threshold of 2, but the stored best of 3 reaches
    // it and stays short of silver at 4, so the better of the two decides.
    EXPECT_EQ(level->GetCurrentHighestLevelAward(1, "best").first, static_cast<int>(LevelAward::Bronze));
    EXPECT_EQ(level->GetPreviousHighScore("best").first, 3);
}

TEST_F(LevelTest, PassRequirementFollowsTheRequiredMedal) {
    Level* level = MakeLevel(1);
    // MakeLevel sets no thresholds, so the requirement of 1 comes from the level's defaults.
    EXPECT_EQ(level->FlipsRequiredForPass(), 1);
    EXPECT_FALSE(level->LevelCompleted(0, "best"));
    Level* none = vb::GameObject::Create("Level")->AddComponent<Level>();
    // With no medal required the pass mark drops to 0, so a run without a flip completes the
    // level, where the one above failed with the same score.
    none->SetRequiredAwardToUnlockNext(LevelAward::None);
    vb::StartRoutine(_game, none->Activate());
    vb::Engine::StepFrames(2);
    EXPECT_EQ(none->FlipsRequiredForPass(), 0);
    EXPECT_TRUE(none->LevelCompleted(0, "best"));
}

TEST_F(LevelTest, WonOnlyWhenEveryGoalIsComplete) {
    Level* level = MakeLevel(2);
    ASSERT_EQ(level->TotalGoals(), 2);
    _game->SetGameInProgress(true);
    _goals[0]->SetComplete();
    // A frame passes between completing a goal and reading the game's state, which gives the
    // level's own update the chance to notice it.
    vb::Engine::Step();
    EXPECT_EQ(level->GoalsComplete(), 1);
    EXPECT_FALSE(_game->IsLevelComplete());
    _goals[1]->SetComplete();
    vb::Engine::Step();
    EXPECT_TRUE(_game->IsLevelComplete());
    // A reset makes the goals incomplete again.
    _game->OnResetGame.Invoke();
    // No frame is stepped after the reset event, so its handlers must clear the goals and the
    // count within the call itself.
    EXPECT_FALSE(_goals[0]->IsComplete());
    EXPECT_FALSE(_goals[1]->IsComplete());
    EXPECT_EQ(level->GoalsComplete(), 0);
}

TEST_F(LevelTest, LevelWithoutGoalsIsNotWonByTheGoalCheck) {
    // The capture has to exist before MakeLevel, because the error is logged while the level is
    // being set up.
    vb::LogCapture log;
    MakeLevel(0);
    EXPECT_EQ(log.Count("No level goals set for Level", vb::LogLevel::Error), 1);
    _game->SetGameInProgress(true);
    vb::Engine::StepFrames(3);
    // Zero of zero goals must not pass as all complete, or an empty level would be won on its
    // first frame.
    EXPECT_FALSE(_game->IsLevelComplete());
}

TEST_F(LevelTest, FinalTargetIsTheHoopsWhenThereIsAHoopElseTheLandingSpots) {
    // The landing spot is present in both passes, so the second one proves that the hoop takes
    // precedence and not merely that it is found.
    for (bool withHoop : {false, true}) {
        SCOPED_TRACE(withHoop ? "spot and hoop" : "spot only");
        auto* go = vb::GameObject::Create("Level");
        Level* level = go->AddComponent<Level>();
        level->SetUniqueLevelKey("TEST_01");
        vb::GameObject::Create("PlayerStart")->AddComponent<PlayerStart>()->transform()->SetParent(go->transform());
        auto* spot = vb::GameObject::Create("Spot");
        spot->transform()->SetParent(go->transform());
        spot->AddComponent<LandingSpot>();
        LevelTarget* spotTarget = spot->AddComponent<LevelTarget>();
        LevelTarget* ringTarget = nullptr;
        if (withHoop) {
            auto* hoop = vb::GameObject::Create("Hoop");
            hoop->transform()->SetParent(go->transform());
            hoop->AddComponent<BasketballHoop>();
            auto* ring = vb::GameObject::Create("Ring");
            // The hoop's target sits on a child of the hoop, so the search has to go below the
            // object that carries BasketballHoop.
            ring->transform()->SetParent(hoop->transform());
            ringTarget = ring->AddComponent<LevelTarget>();
        }
        level->Initiate();
        vb::StartRoutine(_game, level->Activate());
        vb::Engine::StepFrames(2);
        EXPECT_EQ(level->FinalTarget(), withHoop ? ringTarget : spotTarget);
        // The level goes with its children, so the next pass starts without this one's spot and
        // hoop.
        vb::DestroyImmediate(go);
    }
}

TEST_F(LevelTest, MissingKeyAndPlayerStartAreReported) {
    vb::LogCapture log;
    Level* level = vb::GameObject::Create("Bare")->AddComponent<Level>();
    // Neither a key nor a start is given, and activation still has to run through: both errors are
    // logged and PlayerStart stays null. The '0' in the second message is the number of starts
    // found.
    vb::StartRoutine(_game, level->Activate());
    vb::Engine::StepFrames(2);
    EXPECT_EQ(log.Count("VITAL: No Level Key set for level: Bare", vb::LogLevel::Error), 1);
    EXPECT_EQ(log.Count("Problem locating playerstart! '0' found", vb::LogLevel::Error), 1);
    EXPECT_EQ(level->PlayerStart(), nullptr);
}

TEST_F(LevelTest, BonusWonBeforeDoesNotCountAgain) {
    Level* level = vb::GameObject::Create("Level")->AddComponent<Level>();
    level->SetUniqueLevelKey("K");
    // A stored 1 marks the bonus as already won, so completing it again leaves BonusWon false. The
    // same flag comes back as the second half of GetPreviousHighScore; once it is 0, the
    // completion counts.
    vb::StoredSettings::SetInt(level->BonusKey(), 1);
    level->BonusObjectiveCompleted();
    EXPECT_FALSE(level->BonusWon());
    EXPECT_EQ(level->GetPreviousHighScore("best").second, 1);
    vb::StoredSettings::SetInt(level->BonusKey(), 0);
    level->BonusObjectiveCompleted();
    EXPECT_TRUE(level->BonusWon());
}

TEST_F(LevelTest, PlayerStartFacesItsTargetHorizontally) {
    auto* start = vb::GameObject::Create("Start")->AddComponent<PlayerStart>();
    auto before = start->transform()->rotation();
    start->FaceTowardsTarget();  // no target: untouched
    EXPECT_EQ(start->transform()->rotation(), before);
    auto* target = vb::GameObject::Create("Target")->AddComponent<LevelTarget>();
    target->transform()->SetPosition({3, 5, 0});
    start->SetLevelTarget(target);
    start->FaceTowardsTarget();
    // The target is 5 up and 3 along x. Dropping the height leaves (3, 0, 0), so forward is (1, 0,
    // 0); aiming straight at it would tilt y to about 0.86.
    vb::Vector3 f = start->transform()->forward();
    EXPECT_NEAR(f.x, 1, 1e-4);
    EXPECT_NEAR(f.y, 0, 1e-4);
    EXPECT_NEAR(f.z, 0, 1e-4);
}

}  // namespace Pellow::test

#include "gameflow/LevelBonusOffer.h"

namespace Pellow::test {

TEST_F(LevelTest, BonusOfferStagesThePortalThenOpensTheScreen) {
    auto* portal = vb::GameObject::Create("WormholePortal");
    auto* figure = vb::GameObject::Create("Pelvis");
    auto* go = vb::GameObject::Create("OfferLevel");
    // The object stays inactive while the portal and the figure are assigned, because activating
    // it is what starts the staging.
    go->SetActive(false);
    Level* level = go->AddComponent<Level>();
    auto* offer = go->AddComponent<LevelBonusOffer>();
    offer->SetWormholePortal(portal);
    offer->SetFigureTarget(figure->transform());
    level->Initiate();
    EXPECT_TRUE(level->IsBonusOffer());
    int shown = 0;
    offer->OnShowBonusScreen.Subscribe([&] { ++shown; });

    go->SetActive(true);
    EXPECT_FALSE(portal->activeSelf());
    EXPECT_EQ(offer->CameraTarget(), portal->transform());
    // One frame, then 1.5 s to the portal, 2 s to the figure, 0.75 s to the screen (60 frames a second).
    vb::Engine::StepFrames(1 + 89);
    // This is frame 90, and the portal is due after 1 + 1.5 × 60 = 91 frames; the two frames
    // stepped next carry the count past that.
    EXPECT_FALSE(portal->activeSelf());
    vb::Engine::StepFrames(2);
    EXPECT_TRUE(portal->activeSelf());
    vb::Engine::StepFrames(120);
    // Frame 212 is just past 1 + 90 + 120 = 211, when the camera moves on to the figure.
    EXPECT_EQ(offer->CameraTarget(), figure->transform());
    vb::Engine::StepFrames(42);  // 254 frames: just short of 1 + 4.25 s
    EXPECT_EQ(shown, 0);
    vb::Engine::StepFrames(4);
    // At frame 258 the full 1 + 4.25 × 60 = 256 have passed, and the count of 1 also shows that
    // the event did not fire twice.
    EXPECT_EQ(shown, 1);
}

}  // namespace Pellow::test
