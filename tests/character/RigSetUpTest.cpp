/*
 * Checks what the set-up of a dressed figure leaves behind: when it ends, which bodies carry
 * collision relays, which layers, joints, solvers and helper objects result, and what Reset and
 * PreviewMode then do to the puppet. Several tests go through the fixture's Equip; two instantiate
 * the model prefab themselves and start its Init directly, one to change the muscles first and one
 * to leave out the figure. The set-up is a coroutine that advances with the engine's frames, so a
 * rig is expected to be initiated only after some steps.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "character/OutfitIK.h"
#include "character/RDCollisionDetector.h"
#include "character/TargetPosePhysics.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/ik/LimbIK.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

using RigSetUpTest = RigFixture;

// The model's puppet may build its ragdoll at once or frames later; the rig finishes one frame after.
TEST_F(RigSetUpTest, InitEndsOneFrameAfterThePuppetReportsInitiated) {
    // With a delay of 3 the puppet is off during frames 1 to 3 and switched on before the step of
    // frame 4, so it reports at frame 4 and the rig at frame 5. With no delay the two frames are 1
    // and 2.
    for (int delay : {0, 3}) {
        SCOPED_TRACE("puppet enabled after " + std::to_string(delay) + " frames");
        // The fixture has already run SetUp once for this test. Each pass clears the engine and
        // builds the scene again, because a puppet left over from the first pass would already be
        // initiated and its frame could not be measured. SetUp also renews the fixture's pointers
        // to the scene.
        vb::Engine::Reset();
        SetUp();
        vb::StartRoutine(outfit, outfit->SetOutfit(DefaultEntry()));
        ASSERT_TRUE(outfit->Ready()) << "the rig is found at once";
        rig = outfit->Outfit();
        vb::Puppet* puppet = rig->Puppet();
        if (delay > 0) puppet->SetEnabled(false);
        int puppetFrame = -1, rigFrame = -1;
        for (int frame = 1; frame <= 12; ++frame) {
            // Enabling comes before the step, so that this same frame already counts for the
            // puppet.
            if (frame == delay + 1 && delay > 0) puppet->SetEnabled(true);
            vb::Engine::Step();
            // The test for a negative value keeps the first frame on which each flag is seen;
            // later frames leave it alone.
            if (puppetFrame < 0 && puppet->initiated()) puppetFrame = frame;
            if (rigFrame < 0 && rig->Initiated()) rigFrame = frame;
        }
        ASSERT_GT(puppetFrame, 0);
        EXPECT_EQ(puppetFrame, delay + 1);
        EXPECT_EQ(rigFrame, puppetFrame + 1);
        EXPECT_EQ(outfit->ActiveOutfit(), DefaultEntry()) << "the entry is taken once the set-up has ended";
    }
}

TEST_F(RigSetUpTest, RelaysSitOnceOnEachLegBodyTheHeadAndThePelvis) {
    Equip();
    ASSERT_TRUE(rig->Initiated());
    std::map<std::string, int> relays;
    rig->Puppet()->gameObject()->Visit([&](vb::GameObject* go) {
        int n = static_cast<int>(go->GetComponents<RDCollisionDetector>().size());
        // Only objects that carry a relay enter the map. The comparison below therefore fails for
        // a relay on an unexpected body and for a second one on the same body, as well as for a
        // missing one.
        if (n) relays[go->name()] = n;
        return true;
    });
    std::map<std::string, int> expected = {{"LeftUpperLeg", 1}, {"LeftLowerLeg", 1}, {"RightUpperLeg", 1},
                                           {"RightLowerLeg", 1}, {"Head", 1}, {"Pelvis", 1}};
    EXPECT_EQ(relays, expected);
    auto* pelvis = Body("Pelvis")->GetComponent<RDCollisionDetector>();
    EXPECT_FALSE(pelvis->onHit.HasSubscribers()) << "the pelvis relay reacts to triggers only";
    EXPECT_TRUE(pelvis->onTriggerHit.HasSubscribers());
    EXPECT_TRUE(pelvis->onTriggerExit.HasSubscribers());
    for (const char* bone : {"Head", "LeftUpperLeg", "RightLowerLeg"}) {
        auto* r = Body(bone)->GetComponent<RDCollisionDetector>();
        EXPECT_TRUE(r->onHit.HasSubscribers()) << bone;
        EXPECT_FALSE(r->onTriggerHit.HasSubscribers()) << bone;
    }
    EXPECT_EQ(rig->legsCollisionDetectors().size(), 4u);
    EXPECT_EQ(rig->RagdollPelvis(), Body("Pelvis"));
    EXPECT_EQ(rig->PelvisJoint(), rig->Puppet()->GetMuscle(std::string("Pelvis"))->joint());
}

TEST_F(RigSetUpTest, RagdollBodiesHandsAndTargetPoseBodySitOnTheirLayers) {
    Equip();
    ASSERT_TRUE(rig->Initiated());
    const int ragdoll = vb::Layers::NameToLayer("CharacterRagdoll");
    const int hands = vb::Layers::NameToLayer("CharacterHands");
    ASSERT_GE(ragdoll, 0);
    ASSERT_GE(hands, 0);
    ASSERT_EQ(rig->RagdollRigidbodies().size(), 14u);
    for (vb::Rigidbody* rb : rig->RagdollRigidbodies()) {
        // The hands are ragdoll bodies too, but have a layer of their own, so the expected layer
        // is chosen by the object's name.
        bool hand = rb->gameObject()->name() == "LeftHand" || rb->gameObject()->name() == "RightHand";
        EXPECT_EQ(rb->gameObject()->layer(), hand ? hands : ragdoll) << rb->gameObject()->name();
    }
    EXPECT_EQ(rig->TargetPosePhysics()->gameObject()->layer(), vb::Layers::NameToLayer("Character"));
    // Passing through a portal hole puts every ragdoll collider on its own layer; the defaults bring them back.
    const int hole = vb::Layers::NameToLayer("CharacterThroughHole");
    for (vb::Collider* c : rig->RagdollColliders()) c->gameObject()->SetLayer(hole);
    rig->PutRagdollOnDefaultLayers();
    // This shows only that each collider has left the hole's layer; the loop over the rigidbodies
    // above checks which layer each body belongs on.
    for (vb::Collider* c : rig->RagdollColliders()) EXPECT_NE(c->gameObject()->layer(), hole) << c->gameObject()->name();
}

TEST_F(RigSetUpTest, InitBuildsTheContainerIkTargetPoseBodyAndRagdollPropPoint) {
    Equip();
    ASSERT_TRUE(rig->Initiated());
    vb::Transform* model = rig->AnimatedModel();
    ASSERT_NE(rig->AnimatorContainer(), nullptr);
    EXPECT_EQ(model->parent(), rig->AnimatorContainer());
    EXPECT_EQ(rig->AnimatorContainer()->gameObject()->name(), "AnimatorContainer");
    EXPECT_EQ(rig->AnimatorContainer()->parent(), rig->transform());
    ASSERT_NE(rig->OutfitIK(), nullptr);
    EXPECT_EQ(rig->OutfitIK()->gameObject()->name(), "IKSystem");
    EXPECT_EQ(rig->TargetPosePhysics()->gameObject()->name(), "TargetPosePhysics");
    EXPECT_FALSE(rig->TargetPosePhysics()->PhysicsActive()) << "the sphere rests until a landing";
    vb::Transform* copy = rig->HeldPropPointRagdoll();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), Body("RightHand")->transform());
    // Compares local positions: the copy hangs from the ragdoll's hand with the same offset as the
    // original, so a prop sits alike in either hand.
    EXPECT_LT(vb::Vector3::Distance(copy->localPosition(), rig->HeldPropPoint()->localPosition()), 1e-5f);
    for (vb::Muscle* m : {rig->LeftUpperArmMuscle(), rig->RightLowerArmMuscle(), rig->LeftHandMuscle()})
        EXPECT_EQ(m->joint()->projectionMode, vb::JointProjectionMode::PositionAndRotation) << m->name();
    // The limb IK is built and stays off.
    OutfitIK* ik = rig->OutfitIK();
    // All four solvers start with both weights at zero. The arms' components are enabled all the
    // same, while the legs' are not, so the weight and the enabled flag have to be checked
    // separately.
    for (vb::LimbIK* limb : {ik->leftArmIK(), ik->rightArmIK(), ik->leftLegIK(), ik->rightLegIK()}) {
        ASSERT_NE(limb, nullptr);
        EXPECT_EQ(limb->positionWeight, 0);
        EXPECT_EQ(limb->rotationWeight, 0);
    }
    EXPECT_FALSE(ik->leftLegIK()->enabled());
    EXPECT_FALSE(ik->rightLegIK()->enabled());
    EXPECT_TRUE(ik->leftArmIK()->enabled());
    EXPECT_EQ(ik->leftLegIK()->gameObject()->name(), "LeftLegIK");
    EXPECT_EQ(ik->bendGoalRightLeg()->parent(), ik->rightLegIK()->transform());
    EXPECT_EQ(ik->leftArmIK()->end.get(), rig->LeftHandTransform());
    EXPECT_EQ(ik->leftArmIK()->chest.get(), rig->SpineThreeTransform());
    // The leg's chain ends at the parent of the toe bone, not at the toe itself.
    EXPECT_EQ(ik->rightLegIK()->end.get(), rig->RightToeTransform()->parent());
    ik->EnableLeftLegIK();
    EXPECT_EQ(ik->leftLegIK()->positionWeight, 1);
    EXPECT_FALSE(ik->leftLegIK()->enabled()) << "enabling a leg solver leaves its component off";
}

// A model whose pelvis bone has no muscle logs the error and is never initiated.
TEST_F(RigSetUpTest, ModelWithoutPelvisMuscleNeverBecomesInitiated) {
    // Made before the model, so that the error logged during Init is captured.
    vb::LogCapture log;
    vb::GameObject* model = vb::SceneFile::InstantiatePrefab("CharacterDefault", character->Rotator());
    auto* r = model->GetComponent<HumanoidOutfit>();
    auto settings = r->Puppet()->muscleSettings();
    // The muscle is called "Pelvis" but follows SpineTwo. The name alone must not satisfy the
    // set-up, which needs a muscle on the pelvis bone itself.
    settings[0].name = "Pelvis";
    settings[0].bone = "SpineTwo";  // the root muscle follows another bone
    // The changed settings go in before any frame is stepped, while the puppet has yet to build
    // its ragdoll from them.
    r->Puppet()->SetMuscleSettings(settings);
    vb::StartRoutine(r, r->Init(character, DefaultEntry()));
    vb::Engine::StepFrames(6);
    ASSERT_TRUE(r->Puppet()->initiated());
    EXPECT_FALSE(r->Initiated());
    // Exactly one error is expected, and the two spaces after "transform" belong to the text.
    EXPECT_EQ(log.Count("No pelvis transform  passed into human outfit 'CharacterDefault'!", vb::LogLevel::Error), 1);
    EXPECT_EQ(r->OutfitIK(), nullptr) << "the set-up ends at the error";
    r->Reset(vb::Vector3::zero());  // only straightens a container; nothing to touch yet
    EXPECT_EQ(r->Puppet()->mode(), vb::PuppetMode::Kinematic);
}

TEST_F(RigSetUpTest, ResetLeavesPuppetKinematicPinnedAndMappingEasedToZero) {
    EquipAndReset();
    // The first reset left the rig at the origin. Moving the figure and then disturbing the mode,
    // the muscle weight and the fail name gives the second Reset something to undo in each check
    // below.
    figure->transform()->SetPosition({2, 0, 1});
    rig->ActivateRagdoll();
    rig->SetMuscleWeight(0.2f);
    rig->SetLastFailObjectName("Spikes");
    vb::Engine::StepFrames(5);
    outfit->Reset(figure->transform()->position());
    vb::Puppet* p = rig->Puppet();
    EXPECT_EQ(p->mode(), vb::PuppetMode::Kinematic);
    EXPECT_EQ(p->pinWeight(), 1);
    EXPECT_EQ(p->muscleWeight(), 1);
    // The mapping starts at full weight right after the reset and eases down from there over the
    // next frames.
    EXPECT_EQ(p->mappingWeight(), 1);
    EXPECT_TRUE(rig->LastFailObjectName().empty());
    EXPECT_LT(vb::Vector3::Distance(rig->transform()->position(), {2, 0, 1}), 1e-4f) << "teleported to the start";
    // At 1/60 s a frame, 3 frames are 0.05 s, halfway through the 0.1 s blend, so the weight lies
    // strictly between 0 and 1. With 4 more, 7 frames are about 0.117 s and the weight must be
    // exactly 0.
    vb::Engine::StepFrames(3);  // 0.05 s
    EXPECT_GT(p->mappingWeight(), 0);
    EXPECT_LT(p->mappingWeight(), 1);
    vb::Engine::StepFrames(4);  // past 0.1 s
    EXPECT_EQ(p->mappingWeight(), 0);
    EXPECT_EQ(p->mode(), vb::PuppetMode::Kinematic);
    EXPECT_EQ(rig->ClipPlayer()->current(0)->clip()->name(), "HoldingWeaponIdle");
    EXPECT_EQ(rig->ClipPlayer()->current(0)->speed(), 0) << "the idle pose is held";
    EXPECT_LT(vb::Vector3::Distance(Body("Pelvis")->position(), rig->PelvisTransform()->position()), 1e-3f)
        << "the kinematic ragdoll stands on the animated pose";
}

TEST_F(RigSetUpTest, PreviewModeDisablesThePuppet) {
    vb::GameObject* model = vb::SceneFile::InstantiatePrefab("CharacterDefault");
    auto* r = model->GetComponent<HumanoidOutfit>();
    // A null character is allowed here: the set-up still completes, and Reset then leaves the
    // model where it stands.
    vb::StartRoutine(r, r->Init(nullptr, DefaultEntry()));
    vb::Engine::StepFrames(3);
    ASSERT_TRUE(r->Initiated());
    model->transform()->SetPosition({5, 0, 0});
    r->Reset({0, 0, 0});
    EXPECT_LT(vb::Vector3::Distance(model->transform()->position(), {5, 0, 0}), 1e-5f) << "no figure: no teleport";
    r->PreviewMode();
    EXPECT_EQ(r->Puppet()->mode(), vb::PuppetMode::Disabled);
}

}  // namespace
}  // namespace Pellow::test
