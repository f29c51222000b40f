/*
 * Drives a dressed, rigged character through resets, jumps, turns, axis changes and tucks, and
 * checks the state it reports afterwards. The tests share one start transform, which Reset places
 * the figure by, and step the engine by hand, so time moves on in whole frames of 1/60 s. Checks
 * made straight after a Reset have no step in between and see what Reset itself left behind. Order
 * matters: the reset comes before the jump, turning round is accepted only before it, and a tuck
 * only some time after it.
 */
#include <algorithm>

#include "character/CharacterFlipCounter.h"
#include "engine/core/Log.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

class CharacterStateTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        EquipAndReset();
        start = vb::GameObject::Create("PlayerStart")->transform();
        // Off the origin and turned by 90 degrees, so a reset that merely went back to the origin
        // unrotated would fail the position and axis checks.
        start->SetPositionAndRotation({3, 0, -2}, vb::Quaternion::Euler(0, 90, 0));
    }
    vb::Transform* start = nullptr;
};

TEST_F(CharacterStateTest, ResetClearsTheAttemptButKeepsFeverMode) {
    character->Reset(start);
    character->TapToJump(30, 1);
    vb::Engine::StepFrames(60);
    ASSERT_TRUE(character->Jumped());
    // Must come before SetHasDunked: a character that has dunked ignores Flip, and the Tucked
    // check after the reset would then prove nothing.
    character->Flip();
    character->SetHasDunked(true);
    character->SetInWormhole(true);
    character->SetCurrentCannonMode(CannonMode::Bullet);
    character->ReachedFeverMode();
    character->SetFeverMode();
    character->Kill(InjuryType::Head, 0);

    character->Reset(start);
    EXPECT_TRUE(character->Alive());
    EXPECT_FALSE(character->Jumped());
    EXPECT_FALSE(character->Tucked());
    EXPECT_FALSE(character->HasDunked());
    EXPECT_FALSE(character->IsInWormhole());
    // Two separate flags: IsFeverMode belongs to the attempt and is cleared, while FeverMode is
    // what the player has won and carries over.
    EXPECT_FALSE(character->IsFeverMode());
    EXPECT_TRUE(character->FeverMode());
    EXPECT_EQ(character->CurrentCannonMode(), CannonMode::None);
    EXPECT_LT(vb::Vector3::Distance(figure->transform()->position(), start->position()), 1e-4f);
    EXPECT_LT((character->Axis() - start->forward()).magnitude(), 1e-4f);
    EXPECT_EQ(rig->Puppet()->mode(), vb::PuppetMode::Kinematic);
}


// The ragdoll turns kinematic at the reset; what its bodies kept of the last flight's speed would be
// read (and pushed with) at the next attempt's start, so a retry or the next level would begin moving.
TEST_F(CharacterStateTest, ResetLeavesTheKinematicRagdollAtRest) {
    character->Reset(start);
    vb::Engine::StepFrames(10);
    character->TapToJump(30, 0.25f);
    // The frame limit turns a jump that never comes into a failed assertion below instead of an
    // endless loop.
    for (int frame = 0; frame < 60 && !character->Jumped(); ++frame) vb::Engine::Step();
    vb::Engine::StepFrames(15);
    ASSERT_EQ(rig->Puppet()->mode(), vb::PuppetMode::Active);
    // Proves that there is speed to lose; with a ragdoll already at rest the zero checks after the
    // reset would pass for nothing.
    float fastest = 0;
    for (vb::Rigidbody* rb : rig->RagdollRigidbodies()) fastest = std::max(fastest, rb->velocity().magnitude());
    ASSERT_GT(fastest, 1.0f) << "the figure is in flight";

    character->Reset(start);
    for (vb::Rigidbody* rb : rig->RagdollRigidbodies()) {
        SCOPED_TRACE(rb->gameObject()->name());
        EXPECT_TRUE(rb->isKinematic());
        EXPECT_EQ(rb->velocity().sqrMagnitude(), 0.0f);
        EXPECT_EQ(rb->angularVelocity().sqrMagnitude(), 0.0f);
    }
}
TEST_F(CharacterStateTest, ResetWithoutAStartLogsAndStillFinishes) {
    LevelRules level;
    // Facing forwards gives a lean of -1, so a backwards level makes the +1 expected below show
    // that the level's rules were applied even without a start.
    level.flipDirection = FlipDirection::Backwards;
    level.facingDirection = FacingDirection::Backwards;
    character->SetLevel(level);
    character->Reset(start);
    character->TapToJump(30, 1);
    vb::Engine::StepFrames(60);
    // One measurement fed by hand, with a tilted up vector, leaves a windup for the reset to
    // clear.
    character->FlipCounter()->Measure(vb::Quaternion::Euler(0, 0, 90) * vb::Vector3::up(), {1, 0, 0}, 0);
    ASSERT_NE(character->FlipCounter()->WindupRotation(), 0.0f);

    vb::LogCapture log;
    const vb::Vector3 here = figure->transform()->position();
    character->Reset(nullptr);
    EXPECT_EQ(log.Count("PlayerStart is null", vb::LogLevel::Error), 1);
    EXPECT_FALSE(character->Jumped());
    EXPECT_EQ(character->FlipCounter()->WindupRotation(), 0.0f);
    EXPECT_EQ(character->RotateDirection(), 1.0f);
    EXPECT_EQ(character->LeanDirection(), 1.0f);
    EXPECT_LT(vb::Vector3::Distance(figure->transform()->position(), here), 1e-4f);
    EXPECT_EQ(rig->Puppet()->mode(), vb::PuppetMode::Kinematic);
}

TEST_F(CharacterStateTest, FacingAndFlipDirectionToggles) {
    character->Reset(start);
    EXPECT_EQ(character->LeanDirection(), -1.0f);
    character->TurnAround();
    EXPECT_EQ(character->GetFacingDirection(), FacingDirection::Backwards);
    EXPECT_EQ(character->LeanDirection(), 1.0f);
    // Opposite unit vectors add up to zero, so a half turn leaves almost no length here.
    EXPECT_LT((figure->transform()->forward() + start->forward()).magnitude(), 1e-4f);

    // The button sets the spin from the direction it leaves: twice from Forwards gives -1, then +1.
    character->SwapFlipDirection();
    // After a swap Backwards goes with -1, whereas a reset on a backwards level gives +1, so the
    // spin's sign cannot be worked out from the flip direction alone.
    EXPECT_EQ(character->RotateDirection(), -1.0f);
    EXPECT_EQ(character->GetFlipDirection(), FlipDirection::Backwards);
    character->SwapFlipDirection();
    EXPECT_EQ(character->RotateDirection(), 1.0f);
    EXPECT_EQ(character->GetFlipDirection(), FlipDirection::Forwards);

    character->TapToJump(30, 1);
    vb::Engine::StepFrames(40);
    ASSERT_TRUE(character->Jumped());
    vb::LogCapture log;
    const vb::Quaternion before = figure->transform()->rotation();
    character->TurnAround();
    EXPECT_EQ(log.Count("Cant turn around after the character has jumped.", vb::LogLevel::Error), 1);
    EXPECT_EQ(character->GetFacingDirection(), FacingDirection::Backwards);
    EXPECT_LT(vb::Quaternion::Angle(before, figure->transform()->rotation()), 1e-3f);
}

TEST_F(CharacterStateTest, EasedAxisHelpersSnapAtZeroAndArriveAfterTheirTime) {
    vb::Transform* helpers[4];
    for (vb::Transform*& h : helpers) h = vb::GameObject::Create("Helper")->transform();
    character->SetAxisHelperY(helpers[0]);
    character->SetAxisHelpers(helpers[1], helpers[2], helpers[3]);
    character->Reset(start);
    EXPECT_LT(vb::Quaternion::Angle(helpers[2]->rotation(), start->rotation()), 1e-3f);

    const vb::Quaternion turn = vb::Quaternion::Euler(-20, 0, 0);
    // The first two helpers take the new axis at once, helper 0 without its pitch. Helper 2 eases
    // to helper 0's rotation in 0.5 s and helper 3 to the full turn in 1 s.
    character->ChangeAxis(turn, nullptr, 0.5f, 1.0f);
    EXPECT_LT(vb::Quaternion::Angle(helpers[0]->rotation(), vb::Quaternion::identity()), 1e-3f);  // flattened
    EXPECT_LT(vb::Quaternion::Angle(helpers[1]->rotation(), turn), 1e-3f);
    vb::Engine::StepFrames(15);
    EXPECT_GT(vb::Quaternion::Angle(helpers[2]->rotation(), helpers[0]->rotation()), 1.0f);
    // 15 + 16 = 31 frames are about 0.517 s, just past the 0.5 s ease, while helper 3 is still on
    // its way; 31 more make about 1.033 s.
    vb::Engine::StepFrames(16);
    EXPECT_LT(vb::Quaternion::Angle(helpers[2]->rotation(), helpers[0]->rotation()), 1e-2f);
    EXPECT_GT(vb::Quaternion::Angle(helpers[3]->rotation(), turn), 1e-2f);
    vb::Engine::StepFrames(31);
    EXPECT_LT(vb::Quaternion::Angle(helpers[3]->rotation(), turn), 1e-2f);
}

TEST_F(CharacterStateTest, TuckNeedsMoreThanATenthOfASecondInTheAir) {
    character->Reset(start);
    character->Flip();
    EXPECT_FALSE(character->Tucked());
    character->Jump(30, 1);
    // The small tolerance in the loop keeps a sum of frame times that rounds to just under 0.1
    // from costing an extra step.
    const float t0 = vb::Time::time();
    while (vb::Time::time() - t0 < 0.1f - 1e-6f) vb::Engine::Step();
    // Rounding may already have put the jump time above 0.1, where a tuck is allowed, so the
    // refusal is checked only at or below the limit.
    if (character->TimeSinceJump() <= 0.1f) {
        character->Flip();
        EXPECT_FALSE(character->Tucked()) << "at " << character->TimeSinceJump();
    }
    vb::Engine::Step();
    character->Flip();
    EXPECT_TRUE(character->Tucked());
    character->Release();
    EXPECT_FALSE(character->Tucked());
    character->SetHasDunked(true);
    character->Flip();
    EXPECT_FALSE(character->Tucked());
}

// Holding in the air spins the ragdoll in the level's direction and the counter follows.
TEST_F(CharacterStateTest, TuckedSpinTurnsTheBodyAndCountsFlips) {
    start->SetPositionAndRotation({0, 0, 0}, vb::Quaternion::identity());  // the rig's locks keep to world z
    character->Reset(start);
    character->TapToJump(10, 1);
    vb::Engine::StepFrames(40);
    ASSERT_TRUE(character->Jumped());
    CharacterFlipCounter* counter = character->FlipCounter();
    // Flip or Release is called before every step, as a held or released button would do, and the
    // result is the windup gained over these frames alone.
    auto windupOver = [&](int frames, bool hold) {
        const float before = counter->WindupRotation();
        for (int i = 0; i < frames; ++i) {
            if (hold) {
                character->Flip();
            } else {
                character->Release();
            }
            vb::Engine::Step();
        }
        return counter->WindupRotation() - before;
    };
    // The first 1.5 s bring the spin up to speed and are not measured; the next 0.5 s must then
    // add more than 60 degrees.
    windupOver(90, true);
    const float tucked = windupOver(30, true);
    // The drive's sign and the counter's agree: the level's direction winds up positive.
    EXPECT_GT(tucked, 60.0f);
    EXPECT_GE(counter->Flips(), 1);
}

}  // namespace
}  // namespace Pellow::test
