#include <algorithm>
#include <cmath>
#include <vector>

#include "character/CharacterFlipCounter.h"
#include "character/HeldProp.h"
#include "foundation/config/PlayerConfig.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

// The counter fed scripted pelvis orientations: the pelvis turns about the figure's right vector
// (+x for a figure facing +z), forwards being the turn that tips its up vector towards +z.
class FlipCounterTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        counter = character->FlipCounter();
        ASSERT_NE(counter, nullptr);
        counter->OnFlip += [this](const FlipFeedback& f) { feedback.push_back(f); };
    }

    void StartAttempt(FlipDirection direction, int flipsForGold = 3) {
        LevelRules level;
        level.flipDirection = direction;
        level.flipsForGold = flipsForGold;
        character->SetLevel(level);
        character->Reset(figure->transform());
        angle = 0;
        feedback.clear();
    }

    // Turns the pelvis by `degrees` in steps of at most `perFrame`, one measurement per step.
    void Turn(float degrees, float perFrame = 10.0f, float angularSpeed = 10.0f) {
        float left = degrees;
        while (std::fabs(left) > 1e-4f) {
            float step = std::clamp(left, -perFrame, perFrame);
            angle += step;
            left -= step;
            vb::Vector3 up = vb::Quaternion::Euler(angle, 0, 0) * vb::Vector3::up();
            counter->Measure(up, character->AxisHelperY()->right(), angularSpeed);
        }
    }

    CharacterFlipCounter* counter = nullptr;
    std::vector<FlipFeedback> feedback;
    float angle = 0;
};

TEST_F(FlipCounterTest, CountsEachFlipOnceItsThresholdIsPassed) {
    struct Case {
        std::vector<float> turns;  // forward turns (negative: backward), in order
        int flips;
    };
    const std::vector<Case> cases = {
        {{309}, 0},
        {{311}, 1},
        {{669}, 1},
        {{671}, 2},
        {{1031}, 3},
        // Turning back and forth around a threshold counts it once.
        {{311, -100, 100, -100, 100}, 1},
        // Backward turns lower the windup, never the count; the next flip needs the next threshold.
        {{400, -300, 560}, 1},
        {{400, -300, 580}, 2},
        // Against the level's direction nothing counts.
        {{-720}, 0},
        {{-90, 395}, 0},
        {{-90, 405}, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        StartAttempt(FlipDirection::Forwards);
        for (float t : cases[i].turns) Turn(t);
        EXPECT_EQ(counter->Flips(), cases[i].flips) << "case " << i;
        EXPECT_EQ(static_cast<int>(feedback.size()), cases[i].flips) << "case " << i;
    }
}

TEST_F(FlipCounterTest, BackwardsLevelCountsTheOppositeTurn) {
    StartAttempt(FlipDirection::Backwards);
    EXPECT_EQ(character->RotateDirection(), 1.0f);
    Turn(720);
    EXPECT_EQ(counter->Flips(), 0);
    EXPECT_LT(counter->WindupRotation(), 0.0f);
    StartAttempt(FlipDirection::Backwards);
    Turn(-680);
    EXPECT_EQ(counter->Flips(), 2);
    EXPECT_NEAR(counter->WindupRotation(), 680.0f, 0.1f);
}

TEST_F(FlipCounterTest, FastSpinsAndLongFramesStillCountEveryFlip) {
    for (float perFrame : {45.0f, 60.0f, 72.0f, 120.0f, 170.0f}) {
        for (float start : {0.0f, 10.0f, 25.0f}) {
            StartAttempt(FlipDirection::Forwards, 100);
            Turn(start);
            Turn(3600.0f - start, perFrame);
            EXPECT_EQ(counter->Flips(), 10) << perFrame << " deg per frame from " << start;
            ASSERT_EQ(feedback.size(), 10u);
            // One flip at a time, in order, each with its own feedback.
            for (int i = 0; i < 10; ++i) EXPECT_EQ(feedback[i].flips, i + 1);
        }
    }
}

TEST_F(FlipCounterTest, WhooshPlaysOncePerRevolutionOnlyWhenSpinningFast) {
    StartAttempt(FlipDirection::Forwards, 100);
    Turn(311, 10, 5.5f);  // at the limit: too slow, stays armed
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_FALSE(feedback[0].whoosh);
    Turn(360, 10, 6.0f);
    ASSERT_EQ(feedback.size(), 2u);
    EXPECT_TRUE(feedback[1].whoosh);
    // Long frames: one passes flip 3 and the end of its revolution together, which re-arms the whoosh
    // for flip 4.
    Turn(720, 170, 20.0f);
    ASSERT_EQ(feedback.size(), 4u);
    EXPECT_TRUE(feedback[2].whoosh);
    EXPECT_TRUE(feedback[3].whoosh);
}

// With a flip angle of 180 or less one frame can end a revolution and pass the next flip's threshold;
// that flip is counted with the whoosh as the revolution left it, and only then is the whoosh re-armed.
TEST_F(FlipCounterTest, FlipInTheFrameThatEndsARevolutionCountsBeforeTheWhooshIsReArmed) {
    PlayerConfig* config = ConfigFinder::Instance()->PlayerConfig();
    ASSERT_NE(config, nullptr);
    const float saved = config->AngleToRegisterFlip;
    config->AngleToRegisterFlip = 170;
    StartAttempt(FlipDirection::Forwards, 100);
    Turn(175, 5, 20.0f);  // flip 1 at 170, with the whoosh
    Turn(177, 1, 20.0f);  // windup 352
    ASSERT_EQ(feedback.size(), 1u);
    EXPECT_TRUE(feedback[0].whoosh);
    Turn(179, 179, 20.0f);  // one frame from 352 to 531: the end of revolution 1 (360) and flip 2 (530)
    ASSERT_EQ(feedback.size(), 2u);
    EXPECT_FALSE(feedback[1].whoosh) << "flip 2 was counted after the revolution re-armed the whoosh";
    Turn(360, 5, 20.0f);  // the re-armed whoosh plays on flip 3 (at 890)
    ASSERT_EQ(feedback.size(), 3u);
    EXPECT_TRUE(feedback[2].whoosh);
    config->AngleToRegisterFlip = saved;
}

TEST_F(FlipCounterTest, GoldCountGivesFeverOnlyWithAHeldPropWhoseBonusIsNew) {
    struct Case {
        bool prop;
        bool bonusAlready;
        bool fever;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        HeldProp* prop = c.prop ? characterProps->CreateAndActivateProp("Basketball") : nullptr;
        if (!c.prop) characterProps->DestroyAllProps();
        if (c.prop) {
            ASSERT_NE(prop, nullptr);
        }
        StartAttempt(FlipDirection::Forwards, 2);
        if (c.bonusAlready) prop->PropBonusAchieved();
        Turn(1031);
        ASSERT_EQ(feedback.size(), 3u);
        EXPECT_FALSE(feedback[0].gold);
        EXPECT_TRUE(feedback[1].gold);
        EXPECT_FALSE(feedback[2].gold);  // past the gold count the ordinary text comes back
        EXPECT_EQ(feedback[1].fever, c.fever);
        EXPECT_EQ(character->IsFeverMode(), c.fever);
        if (prop) {
            EXPECT_TRUE(prop->PropBonusAcheived());
        }
    }
    // Fever, once won, outlives the reset that clears the attempt's flag.
    StartAttempt(FlipDirection::Forwards, 2);
    EXPECT_TRUE(character->FeverMode());
    EXPECT_FALSE(character->IsFeverMode());
}

TEST_F(FlipCounterTest, ResetStartsTheWindupAgain) {
    StartAttempt(FlipDirection::Forwards);
    Turn(400);
    ASSERT_EQ(counter->Flips(), 1);
    StartAttempt(FlipDirection::Forwards);
    EXPECT_EQ(counter->Flips(), 0);
    EXPECT_EQ(counter->WindupRotation(), 0.0f);
    // The reset takes world up as the last pelvis up: the first measurement turns from there.
    angle = 0;
    Turn(311);
    EXPECT_EQ(counter->Flips(), 1);
}

}  // namespace
}  // namespace Pellow::test
