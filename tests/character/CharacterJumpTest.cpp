/*
 * Drives the character from lean to launch and checks angle, timing and speed. The fixture resets
 * the character to a start transform; each test then begins a lean, by tap or by hold, or jumps
 * directly, steps the engine and reads back the jump state. Jump and shot are separate moments:
 * the ragdoll is active from the jump, but its bodies take the launch velocity about 0.1 s later,
 * which a shared helper checks frame by frame. Expected directions assume a figure facing +z, and
 * frame counts assume 60 steps a second.
 */
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/PlayerConfig.h"
#include "liveops/AnalyticsService.h"
#include "tests/character/RigFixture.h"
#include "tests/support/RecordingAnalytics.h"

namespace Pellow::test {
namespace {

class CharacterJumpTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        EquipAndReset();
        start = vb::GameObject::Create("PlayerStart")->transform();
        character->Reset(start);
        vb::Engine::StepFrames(10);
        config = ConfigFinder::Instance()->PlayerConfig();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // config without a check of their own.
        ASSERT_NE(config, nullptr);
    }

    // The direction a jump at `angle` from vertical takes for a figure facing +z.
    static vb::Vector3 Launch(float angle) { return vb::Quaternion::Euler(angle, 0, 0) * vb::Vector3::up(); }

    // True when every ragdoll body's velocity is within 1e-3 of the given one, compared as
    // vectors, so a right speed in a wrong direction fails.
    bool AllBodiesMoveAt(const vb::Vector3& velocity) const {
        for (vb::Rigidbody* rb : rig->RagdollRigidbodies())
            if ((rb->velocity() - velocity).magnitude() > 1e-3f) return false;
        // A rig without bodies counts as a failure; otherwise the empty loop would let the check
        // pass with nothing measured.
        return !rig->RagdollRigidbodies().empty();
    }

    // Steps until the shot and checks that it lands on the first frame at least 0.1 s after the jump.
    void ExpectShotAtFirstFrameAfterDelay(const vb::Vector3& velocity) {
        // A failed ASSERT leaves only this helper, and the calling test goes on after it.
        ASSERT_TRUE(character->Jumped());
        for (int frame = 0; frame < 30; ++frame) {
            vb::Engine::Step();
            // Six frames of 1/60 s make 0.1 s, but the float sum can fall just short. The slack
            // keeps that sixth frame on the shot side instead of sending it to the early-shot
            // check below.
            if (character->TimeSinceJump() >= 0.1f - 1e-5f) {
                EXPECT_TRUE(AllBodiesMoveAt(velocity)) << "at " << character->TimeSinceJump() << " s";
                EXPECT_EQ(rig->Puppet()->mode(), vb::PuppetMode::Active);
                return;
            }
            // This also gives the zero-velocity case its meaning: the bodies must still be moving
            // before the shot, so a ragdoll at rest from the start would fail here.
            EXPECT_FALSE(AllBodiesMoveAt(velocity)) << "shot early, at " << character->TimeSinceJump() << " s";
            EXPECT_EQ(rig->Puppet()->mode(), vb::PuppetMode::Active);  // the ragdoll is on from the jump
        }
        FAIL() << "no shot";
    }

    vb::Transform* start = nullptr;
    PlayerConfig* config = nullptr;
};

TEST_F(CharacterJumpTest, TapToJumpLeansToThePerfectAngleInHalfASecondThenShoots) {
    const float perfect = 30;
    const float t0 = vb::Time::time();
    character->TapToJump(perfect, 0.25f);
    EXPECT_TRUE(character->Leaning());
    // Stays at -1 if no jump comes within the 60 frames, which then fails the time check below.
    float jumpedAt = -1;
    for (int frame = 0; frame < 60 && jumpedAt < 0; ++frame) {
        vb::Engine::Step();
        if (character->Jumped()) jumpedAt = vb::Time::time() - t0;
    }
    // The jump is seen only at frame ends, so one frame of error is allowed: about 0.483 to 0.517
    // s.
    EXPECT_NEAR(jumpedAt, 0.5f, 1.0f / 60.0f + 1e-4f);
    EXPECT_FLOAT_EQ(character->LaunchAngle(), perfect);
    EXPECT_FALSE(character->Leaning());
    // The multiplier given to the tap is not used: the tap always jumps at full force.
    vb::Vector3 expected = Launch(perfect) * config->JumpForce;
    EXPECT_LT((character->LaunchDirection() - Launch(perfect)).magnitude(), 1e-4f);
    ExpectShotAtFirstFrameAfterDelay(expected);
}

TEST_F(CharacterJumpTest, ReleaseSnapsToThePerfectAngleOnlyStrictlyWithinRange) {
    GameConfig* game = ConfigFinder::Instance()->GameConfig();
    ASSERT_NE(game, nullptr);
    const bool tap = game->UseTapToJump;
    game->UseTapToJump = false;
    int perfectShown = 0;
    character->OnPerfectJump += [&] { ++perfectShown; };
    RecordingAnalyticsPlatform analytics;
    RecordingAnalyticsPlatform::EnsureService();
    const float range = config->PerfectRange;
    // The angle held at release, the perfect angle passed to the jump, the launch angle expected
    // from them, and whether the perfect event fires.
    struct Case {
        float lean, perfect, launched;
        bool shown;
    };
    // The edge rows follow the configured range, but the fixed ones limit it: 5 against 10 must
    // snap and 55 against 30 must not, so PerfectRange has to be more than 5 and at most 25.
    const std::vector<Case> cases = {
        {30, 30, 30, true},
        {30 - range + 0.1f, 30, 30, true},
        {30 + range - 0.1f, 30, 30, true},
        {30 - range, 30, 30 - range, false},  // exactly at the range: no snap
        {30 + range, 30, 30 + range, false},
        {55, 30, 55, false},
        {5, 10, 10, true},
    };
    for (const Case& c : cases) {
        character->Reset(start);
        vb::Engine::Step();
        perfectShown = 0;
        character->StartLeaning(c.perfect);
        // Sets the lean directly, so each row tests its exact angle rather than whichever one a
        // frame of the tween happens to reach.
        character->SetLeanFromAngle(c.lean);
        // Cleared right before the jump, so the count of one below belongs to this row alone.
        analytics.Clear();
        character->Jump(c.perfect, 1);
        float angle = vb::Vector3::Angle(vb::Vector3::up(), character->LaunchDirection());
        EXPECT_NEAR(angle, c.launched, 1e-3f) << "lean " << c.lean;
        EXPECT_EQ(perfectShown, c.shown ? 1 : 0) << "lean " << c.lean;
        // The analytics event tells the same story as the snap.
        ASSERT_EQ(analytics.Count("Jumped"), 1);
        EXPECT_EQ(analytics.Last("Jumped")->Text("Was Perfect"), c.shown ? "true" : "false");
        // The jump ends the hold's lean: no second jump follows from it.
        float jumpTime = vb::Time::time();
        vb::Engine::StepFrames(5);
        EXPECT_FALSE(character->Leaning());
        // Now minus the time since the jump gives the moment of the jump. A second jump would
        // restart that timer and move the result later.
        EXPECT_FLOAT_EQ(vb::Time::time() - character->TimeSinceJump(), jumpTime);
    }
    game->UseTapToJump = tap;
}

TEST_F(CharacterJumpTest, TapToJumpShowsNoPerfectText) {
    int perfectShown = 0;
    character->OnPerfectJump += [&] { ++perfectShown; };
    GameConfig* game = ConfigFinder::Instance()->GameConfig();
    ASSERT_TRUE(game->UseTapToJump);
    character->TapToJump(30, 1);
    // The tap's lean takes about 30 frames, so 40 include the jump.
    vb::Engine::StepFrames(40);
    EXPECT_TRUE(character->Jumped());
    EXPECT_EQ(perfectShown, 0);
}

TEST_F(CharacterJumpTest, HoldingToTheEndOfTheLeanTipsOverWithoutLaunchSpeed) {
    character->StartLeaning(30);
    // Two frames beyond the full lean, rounded up: a lean of 3 s gives 182. The loop stops at the
    // jump, so the shot helper starts on the jump's own frame.
    const int frames = static_cast<int>(std::ceil(config->LeanDuration * 60)) + 2;
    for (int i = 0; i < frames && !character->Jumped(); ++i) vb::Engine::Step();
    ASSERT_TRUE(character->Jumped());
    EXPECT_FLOAT_EQ(character->LaunchAngle(), config->MaxLean);
    ExpectShotAtFirstFrameAfterDelay(vb::Vector3::zero());
}

TEST_F(CharacterJumpTest, HoldTimeInvertsTheLeansEasing) {
    struct Case {
        float angle, seconds;
    };
    // With an 80 degree lean over 3 s.
    PlayerConfig defaults;
    // The times fit a sine ease-in, inverted: 40 of 80 degrees leaves a cosine of 0.5, which is 60
    // degrees, and 60/90 of 3 s is 2 s. Angles past the maximum give the full 3 s.
    for (const Case& c : {Case{0, 0}, Case{10, 0.9652f}, Case{40, 2.0f}, Case{80, 3.0f}, Case{120, 3.0f}})
        EXPECT_NEAR(Character::HoldTimeForAngle(c.angle, defaults), c.seconds, 1e-3f) << c.angle;

    // And the live lean agrees: after the hold time for 40 degrees the lean is there.
    const float hold = Character::HoldTimeForAngle(40, *config);
    const float t0 = vb::Time::time();
    character->StartLeaning(30);
    while (vb::Time::time() - t0 < hold - 1e-4f) vb::Engine::Step();
    // An 80 degree lean over 3 s passes 40 at about 36 degrees a second, or 0.6 a frame, so the
    // tolerance covers roughly two frames.
    EXPECT_NEAR(character->LaunchAngle(), 40.0f, 1.5f);
}

TEST_F(CharacterJumpTest, AResetDuringTheLeanStopsTheJump) {
    character->TapToJump(30, 1);
    vb::Engine::StepFrames(10);
    ASSERT_TRUE(character->Leaning());
    character->Reset(start);
    // Well past the half second the tap needs, so a lean that survived the reset would have jumped
    // by now.
    vb::Engine::StepFrames(60);
    EXPECT_FALSE(character->Jumped());
    EXPECT_FALSE(character->Leaning());
}

TEST_F(CharacterJumpTest, PredictionUsesTheJumpsOwnReferenceAndFixesTheLean) {
    vb::Vector3 predicted = character->OverideLeanAndReturnJumpVelocity(35);
    EXPECT_LT((predicted - Launch(35) * config->JumpForce).magnitude(), 1e-3f);
    // The lean is fixed: holding now poses without a tween, so no automatic jump follows.
    character->StartLeaning(35);
    // Longer than a whole hold, which would have ended in a jump had the lean been running.
    vb::Engine::StepFrames(static_cast<int>(config->LeanDuration * 60) + 10);
    EXPECT_FALSE(character->Jumped());
    EXPECT_FLOAT_EQ(character->LaunchAngle(), 35);
    character->Jump(35, 1);
    EXPECT_LT((character->LaunchDirection() * config->JumpForce - predicted).magnitude(), 1e-3f);
}

}  // namespace
}  // namespace Pellow::test
