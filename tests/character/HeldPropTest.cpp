/*
 * Checks where a held ball sits, how it leaves the hand and how it comes back. The fixture gives
 * the figure a ball and a small component that places it in LateUpdate, then lets the ragdoll sag
 * so that the animated and the physical hand are apart. Tests change the mapping weight or drop
 * the ball, step the engine and compare the ball with the hand points noted in the same frame. The
 * last tests cover repeated setup and the logged errors.
 */
#include <gtest/gtest.h>

#include "character/HeldProp.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

// Places the prop after all frame updates, as the figure does, and notes the two hand points it blends.
class PropPlacer : public vb::Component {
public:
    // Both pointers are used unchecked in LateUpdate, so they must be set before the first engine
    // step, as SetUp does.
    CharacterProps* props = nullptr;
    HumanoidOutfit* rig = nullptr;
    vb::Vector3 animated, ragdoll;
    void LateUpdate() override {
        // The points are noted right before the placement, so the tests compare the ball with the
        // very inputs it was placed from.
        animated = rig->HeldPropPoint()->position();
        ragdoll = rig->HeldPropPointRagdoll()->position();
        props->PositionProp();
    }
};

class HeldPropTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        EquipAndReset();
        ball = characterProps->CreateAndActivateProp("Basketball");
        placer = figure->AddComponent<PropPlacer>();
        placer->props = characterProps;
        placer->rig = rig;
        // Let the ragdoll hang apart from the animated pose, so that the two hand points differ.
        rig->ActivateRagdoll();
        rig->SetMuscleWeight(0);
        vb::Engine::StepFrames(20);
    }
    // A Ref rather than a plain pointer: it tests false once the ball is destroyed, which the
    // replacement test relies on.
    vb::Ref<HeldProp> ball;
    PropPlacer* placer = nullptr;
};

TEST_F(HeldPropTest, BallBlendsFromTheAnimatedPointToTheRagdollCopyByMappingWeight) {
    ASSERT_NE(ball, nullptr);
    // If the points met, every share would give the same position and a wrong blend would pass.
    ASSERT_GT(vb::Vector3::Distance(placer->animated, placer->ragdoll), 0.05f) << "the fixture must part the points";
    struct Row {
        float mapping;
        float share;  // of the way from the animated point to the ragdoll copy
    };
    // The last two rows show the clamp: 1.7 acts as 1 and -0.5 as 0. For 0.25, points 0.2 apart
    // put the ball 0.05 from the animated one.
    for (Row row : {Row{0, 0}, Row{1, 1}, Row{0.25f, 0.25f}, Row{1.7f, 1}, Row{-0.5f, 0}}) {
        SCOPED_TRACE(row.mapping);
        rig->Puppet()->SetMappingWeight(row.mapping);
        // The new weight takes effect only when LateUpdate places the ball again.
        vb::Engine::Step();
        vb::Vector3 want = placer->animated + (placer->ragdoll - placer->animated) * row.share;
        EXPECT_LT(vb::Vector3::Distance(ball->transform()->position(), want), 1e-4f);
        EXPECT_LT(vb::Quaternion::Angle(ball->transform()->rotation(), Body("RightHand")->rotation()), 0.01f)
            << "the ball turns with the ragdoll's right hand";
        EXPECT_TRUE(ball->rigidbody()->isKinematic());
    }
    rig->Puppet()->SetMappingWeight(0);
    vb::Engine::Step();
    EXPECT_LT(vb::Vector3::Distance(ball->transform()->position(), rig->HeldPropPoint()->position()), 1e-4f)
        << "at mapping 0 the ball sits at the shown hand";
}

TEST_F(HeldPropTest, DroppedBallLeavesTheHandAndTakesLayerZeroOnlyAfterTheTimer) {
    const int held = ball->gameObject()->layer();
    // The prop has to start off layer 0, or the later change to 0 could not be seen.
    ASSERT_NE(held, 0);
    character->SetLeftRightHandT(0);  // the left hand's motion only
    // The hands get different velocities, so any share of the right hand's motion would show in
    // the ball. No step comes between this and the drop, so physics cannot alter them.
    Body("LeftHand")->SetVelocity({0, 3, 0});
    Body("RightHand")->SetVelocity({2, 0, 0});
    characterProps->DropProp();
    EXPECT_TRUE(ball->Dropped());
    EXPECT_FALSE(ball->rigidbody()->isKinematic());
    EXPECT_LT(vb::Vector3::Distance(ball->rigidbody()->velocity(), Body("LeftHand")->velocity()), 1e-4f);
    vb::Vector3 where = ball->transform()->position();
    const float timer = ConfigFinder::Instance()->GameConfig()->PropLayerChangeTimer;
    // Whole frames in the timer. For a timer of 1 s the first check comes after 59 frames, about
    // 0.983 s, and the second after 61, about 1.017 s, one on each side of the limit.
    const int frames = static_cast<int>(timer * 60);
    vb::Engine::StepFrames(frames - 1);
    EXPECT_EQ(ball->gameObject()->layer(), held) << "still on its layer before the timer";
    // Had the placer still been holding the ball, it would have stayed at the hand instead of
    // moving off by itself.
    EXPECT_GT(vb::Vector3::Distance(ball->transform()->position(), where), 0.01f) << "a dropped ball is not placed";
    vb::Engine::StepFrames(2);
    EXPECT_GT(ball->TimeSinceDrop(), timer);
    EXPECT_EQ(ball->gameObject()->layer(), 0);
    // The next attempt puts it back in the hand.
    characterProps->Reset();
    EXPECT_FALSE(ball->Dropped());
    EXPECT_EQ(ball->gameObject()->layer(), held);
    EXPECT_TRUE(ball->rigidbody()->isKinematic());
}

TEST_F(HeldPropTest, ResetRestoresThePlacementOfTheFirstInit) {
    HeldProp* fresh = characterProps->CreateAndActivateProp("Basketball");  // placed as the prefab has it
    fresh->transform()->SetLocalPosition({3, 3, 3});
    fresh->transform()->SetLocalScale({2, 2, 2});
    // Called after the transform was changed: if this Init recorded again, the reset would bring
    // back (3, 3, 3) and a scale of 2.
    fresh->Init(character);  // a later Init does not record again
    fresh->Reset();
    EXPECT_EQ(fresh->transform()->localPosition(), vb::Vector3::zero());
    // 0.24 is the scale the prop had when it was first set up, not a value Reset chooses.
    EXPECT_EQ(fresh->transform()->localScale(), vb::Vector3::one() * 0.24f);
    vb::Engine::Step();
    EXPECT_FALSE(ball) << "creating a prop destroys the one held before";
}

TEST_F(HeldPropTest, ActivatingNothingAndAPropWithoutFigureAreReported) {
    vb::LogCapture log;
    // Activating nothing is logged as an error and leaves no active prop, rather than keeping the
    // ball from SetUp.
    characterProps->ActivateProp(nullptr);
    EXPECT_EQ(characterProps->ActiveProp(), nullptr);
    EXPECT_EQ(log.Count("Active prop is null, cant init", vb::LogLevel::Error), 1);
    // Made straight from the prefab, not through CharacterProps, so that the test itself can call
    // Init without a figure.
    vb::GameObject* blade = vb::SceneFile::InstantiatePrefab("Blade");
    ASSERT_NE(blade, nullptr);
    blade->GetComponent<HeldProp>()->Init(nullptr);
    EXPECT_EQ(log.Count("NUll Character passed into HeldProp 'Blade'", vb::LogLevel::Error), 1);
}

}  // namespace
}  // namespace Pellow::test
