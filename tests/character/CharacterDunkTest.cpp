/*
 * Follows a dunk from the moment a tucked, rising figure meets the rim to the hang, the drop, the
 * landing or a reset. SetUp does the flying: it dresses the figure, hands it a basketball,
 * launches the ragdoll and tucks it, so each test starts in mid-air. The tests then call Dunk
 * themselves with a fake hoop, whose landFromHoop flag decides whether the figure may ever let go.
 * The outcome is read from four sides: the character's flags, the ball's velocity, the rig's grab
 * and the game controller's won state.
 */
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "foundation/config/PlayerConfig.h"
#include "gameflow/GameController.h"
#include "tests/character/HandoffFakes.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

// The player's figure carrying the ball up under a rim 4.5 units above the ground.
class CharacterDunkTest : public RigFixture {
protected:
    // The order matters: the figure is dressed before it gets the ball, and its height of 2 units
    // is set before Reset because Reset is given that transform. The launch comes last, after the
    // game is in progress and the hand joints are locked.
    void SetUp() override {
        RigFixture::SetUp();
        game = vb::GameObject::Create("Game")->AddComponent<GameController>();
        hoop = vb::GameObject::Create("Hoop")->AddComponent<FakeHoop>();
        EquipAndReset();
        ball = characterProps->CreateAndActivateProp("Basketball");
        ASSERT_NE(ball, nullptr);
        character->Init(true, "Player");
        figure->transform()->SetPosition({0, 2.0f, 0});
        character->Reset(figure->transform());
        vb::Engine::StepFrames(10);
        game->SetGameInProgress(true);
        PlayerConfig* config = ConfigFinder::Instance()->PlayerConfig();
        config->HoopHangDamping = {0.1f, 0.1f, 0.1f};
        config->TrajectoryCheckLayers = vb::Layers::GetMask({"Default"});
        // The rim holds the hands in place.
        for (vb::ConfigurableJoint* hand : {character->LeftHandJoint(), character->RightHandJoint()})
            hand->xMotion = hand->yMotion = hand->zMotion = vb::ConfigurableJointMotion::Locked;
        // Rising under the rim.
        character->SetJumped(true);
        rig->ActivateRagdoll();
        rig->ShootRagdoll({0, 2.5f, 1}, true);
        vb::Engine::StepFrames(8);
        character->Flip();
        vb::Engine::StepFrames(3);
        // The tuck needs a few frames after Flip to show. A fatal failure here or at the ball
        // check makes GoogleTest skip the test body, so no test runs on a null ball or an untucked
        // figure.
        ASSERT_TRUE(character->Tucked());
    }
    GameController* game = nullptr;
    FakeHoop* hoop = nullptr;
    HeldProp* ball = nullptr;
};

// The ball's place and the hand's speed are read before Dunk, because the dunk itself releases the
// ball and changes both. The second Dunk call must change nothing, so the hoop and each log line
// count one, not two.
TEST_F(CharacterDunkTest, BallIntoTheRingWinsOnceAndLeavesTowardsTheCentreAtTheHandsSpeed) {
    const vb::Vector3 ballAt = ball->transform()->position();
    const float handSpeed = rig->RightHandMuscle()->rigidbody()->velocity().magnitude();
    // A hand almost at rest would make the expected ball velocity nearly zero, and the comparison
    // below would then prove little.
    ASSERT_GT(handSpeed, 0.5f);
    vb::LogCapture log;
    character->Dunk(ball, hoop);
    character->Dunk(ball, hoop);
    EXPECT_EQ(hoop->dunks, 1);
    EXPECT_EQ(hoop->lastBall, ball);
    EXPECT_EQ(log.Count("win lvl 3", vb::LogLevel::Info), 1);
    EXPECT_EQ(log.Count("Level complete", vb::LogLevel::Info), 1);
    EXPECT_TRUE(game->IsLevelWon());
    EXPECT_TRUE(character->LevelComplete());
    EXPECT_TRUE(character->HasDunked());
    EXPECT_FALSE(character->Tucked());
    EXPECT_TRUE(ball->Dropped());
    // Only the direction comes from the hoop; the length is the hand's speed. With a hand at 3
    // units a second, the ball leaves at 3 units a second however far away the centre is.
    const vb::Vector3 expected = (hoop->center - ballAt).normalized() * handSpeed;
    EXPECT_LT((ball->rigidbody()->velocity() - expected).magnitude(), 1e-3f);
    for (vb::Rigidbody* body : rig->RagdollRigidbodies()) EXPECT_TRUE(body->useGravity());
    // The dunk protects the figure.
    character->Kill(InjuryType::Head, 0);
    EXPECT_TRUE(character->Alive());
}

// Hang until the swing has calmed and the figure is upright, drop, and land on the first frame the
// ground lies within the landing ray below the pelvis.
TEST_F(CharacterDunkTest, HangDropAndLandingFollowTheDunk) {
    character->Dunk(ball, hoop);
    EXPECT_TRUE(rig->IsGrabbing()) << "a figure moving fast takes the rim at once";
    int letGo = -1;
    // At 60 frames a second this allows 15 seconds of swinging. letGo stays at -1 until the grab
    // ends, so the assertion after the loop tells a timeout from a release in frame 0.
    for (int frame = 0; frame < 900 && letGo < 0; ++frame) {
        vb::Engine::Step();
        if (!rig->IsGrabbing()) letGo = frame;
    }
    ASSERT_GE(letGo, 0) << "the figure never let go of the rim";
    EXPECT_FALSE(character->IsHangingOnHoop());
    EXPECT_LT(rig->RagdollPelvis()->velocity().magnitude(), 1.0f);
    float pelvisHeight = 0;
    int landedAfter = -1;
    for (int frame = 0; frame < 300 && landedAfter < 0; ++frame) {
        // The height is taken before the step, so on the landing frame it holds the pelvis height
        // from which that frame started. The extra 0.2 in the check below leaves room for that.
        pelvisHeight = rig->RagdollPelvis()->transform()->position().y;
        vb::Engine::Step();
        if (character->Landed()) landedAfter = frame;
    }
    ASSERT_GE(landedAfter, 0) << "no landing after the drop";
    EXPECT_LE(pelvisHeight, ConfigFinder::Instance()->PlayerConfig()->LandingCheckRayLength + 0.2f);
    EXPECT_LT(character->TimeSinceLand(), 0.05f);
}

// Six hundred frames are ten seconds of hanging. With landFromHoop false, only the reset at the
// end frees the figure.
TEST_F(CharacterDunkTest, HoopThatKeepsTheFigureNeverLetsItLand) {
    hoop->landFromHoop = false;
    character->Dunk(ball, hoop);
    vb::Engine::StepFrames(600);
    EXPECT_TRUE(rig->IsGrabbing());
    EXPECT_TRUE(character->IsHangingOnHoop());
    EXPECT_FALSE(character->Landed());
    character->Reset(figure->transform());
    EXPECT_FALSE(character->IsHangingOnHoop()) << "the reset ends the hang";
}

// Initialising the figure again with false makes it a non-player: it completes the level for
// itself, while the game controller's level stays unwon.
TEST_F(CharacterDunkTest, AiFigureDunkSetsItsOwnFlagsOnly) {
    character->Init(false, "Rival");
    character->Dunk(ball, hoop);
    EXPECT_TRUE(character->LevelComplete());
    EXPECT_FALSE(game->IsLevelWon());
}

}  // namespace
}  // namespace Pellow::test

namespace Pellow::test {
namespace {

// What a reset leaves: every ragdoll body's place and turn seen from the pelvis, and the joints.
struct Stance {
    // Entry i of both lists belongs to body i of RagdollRigidbodies, which lets two stances of the
    // same rig be compared index by index.
    std::vector<vb::Vector3> places;
    std::vector<vb::Quaternion> turns;
};

// Measuring from the pelvis takes the figure's own position and heading out of the result, so two
// stances differ only where the limbs lie differently.
Stance StanceOf(HumanoidOutfit* rig) {
    Stance s;
    vb::Transform* pelvis = rig->RagdollPelvis()->transform();
    for (vb::Rigidbody* body : rig->RagdollRigidbodies()) {
        s.places.push_back(pelvis->InverseTransformPoint(body->transform()->position()));
        s.turns.push_back(vb::Quaternion::Inverse(pelvis->rotation()) * body->transform()->rotation());
    }
    return s;
}

TEST_F(CharacterDunkTest, AResetAfterHangingOnTheRimLeavesTheFigureAsAFreshReset) {
    // SetUp left the figure tucked in mid-air, so the reference needs a reset of its own. Both
    // stances are taken 60 frames after their reset, which gives the joints the same time to
    // settle.
    character->Reset(figure->transform());
    vb::Engine::StepFrames(60);
    const Stance fresh = StanceOf(rig);

    character->SetJumped(true);
    rig->ActivateRagdoll();
    rig->ShootRagdoll({0, 2.5f, 1}, true);
    vb::Engine::StepFrames(8);
    hoop->landFromHoop = false;  // still hanging when the next level begins
    character->Dunk(ball, hoop);
    ASSERT_TRUE(rig->IsGrabbing());
    vb::Engine::StepFrames(60);
    character->Reset(figure->transform());
    vb::Engine::StepFrames(60);
    const Stance after = StanceOf(rig);
    ASSERT_EQ(after.places.size(), fresh.places.size());
    for (size_t i = 0; i < fresh.places.size(); ++i) {
        EXPECT_LT((after.places[i] - fresh.places[i]).magnitude(), 0.02f) << rig->RagdollRigidbodies()[i]->gameObject()->name();
        EXPECT_LT(vb::Quaternion::Angle(after.turns[i], fresh.turns[i]), 2.0f) << rig->RagdollRigidbodies()[i]->gameObject()->name();
    }
    // A hand joint still connected to a body would keep pulling on the arm in the next level, even
    // if the stance happened to match.
    for (vb::ConfigurableJoint* hand : {character->LeftHandJoint(), character->RightHandJoint()})
        EXPECT_EQ(hand->connectedBody(), nullptr);
}

}  // namespace
}  // namespace Pellow::test
