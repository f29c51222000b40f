/*
 * Carries a blade through a cuttable crate in a stepped engine and checks when a cut happens, how
 * the halves look and fly, and what a reset puts back. SetUp records the whole crate's place and
 * mesh, and the retry checks compare against them. Order matters in the cutting tests: the game's
 * reset is raised first, then the prop is allowed to slice, then the blade is moved in. A cut
 * shows up as a second Sliceable in the scene, so the tests count them and reach the new half
 * through Copy. Other tests call the crate's impact handler directly, run the scene data check, or
 * instantiate further crates to look at their set-up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "character/Character.h"
#include "character/HeldProp.h"
#include "character/HeldSlicer.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/audio/SoundController.h"
#include "gameflow/LevelGoal.h"
#include "gameflow/PlayerController.h"
#include "gameflow/XYInputHandler.h"
#include "mechanics/Sliceable.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using vb::Vector3;

// A crate that can be cut (frozen, with a level goal) and a blade: a held prop whose child edge is the
// slicer's trigger, carried by a figure travelling along +z.
class SliceableTest : public MechanicsFixture {
protected:
    void SetUp() override {
        MechanicsFixture::SetUp();
        LoadFixture("SliceCrate.json");
        crate = Find("Crate")->GetComponent<Sliceable>();
        blade = Find("Blade");
        prop = blade->GetComponent<HeldProp>();
        figure = vb::GameObject::Create("Figure")->AddComponent<Character>();
        prop->Init(figure);
        slicer = prop->heldSlicer();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // slicer without a null check of their own.
        ASSERT_NE(slicer, nullptr) << "the prop finds the slicer among its descendants";
        vb::Engine::StepFrames(2);
        // Recorded before any reset or cut, so these values describe the whole crate as it was
        // placed.
        startPosition = crate->transform()->position();
        startRotation = crate->transform()->rotation();
        originalMesh = crate->GetComponent<vb::MeshFilter>()->mesh();
    }
    // Moves the blade's edge through the crate and back out, a few frames each way.
    void Pass() {
        // The crate's position is read afresh on each call, so a second pass still meets a half
        // that has moved since the first cut.
        blade->transform()->SetPosition(crate->transform()->position());
        vb::Engine::StepFrames(3);
        // Leaving the crate and stepping on ends the contact, which makes the next Pass a new
        // touch instead of a continued one.
        blade->transform()->SetPosition({0, 0.5f, -3});
        vb::Engine::StepFrames(2);
    }
    // Counts the whole scene, so the tests rely on the fixture holding a single sliceable: 1 means
    // uncut, 2 means one cut.
    static int Sliceables() { return static_cast<int>(vb::GameObject::FindObjectsOfType<Sliceable>().size()); }
    // Returns the first sliceable that is not the crate, or null before a cut. The answer is
    // unambiguous only while there is a single copy.
    Sliceable* Copy() const {
        for (Sliceable* s : vb::GameObject::FindObjectsOfType<Sliceable>())
            if (s != crate) return s;
        return nullptr;
    }
    // After a cut: the push-apart velocities of both halves, taken in the first frame they are set.
    std::pair<Vector3, Vector3> PartingVelocities() {
        // The copy must already exist, as it is used without a check; the caller asserts that
        // first.
        Sliceable* copy = Copy();
        for (int i = 0; i < 5; ++i) {
            Vector3 a = copy->Rigidbody()->velocity(), b = crate->Rigidbody()->velocity();
            // Measured without y so that falling is not taken for the push. The test comes before
            // the step, so a push already set on entry is caught before another frame's damping
            // wears it down.
            if (Vector3(a.x, 0, a.z).magnitude() > 1) return {a, b};
            vb::Engine::Step();
        }
        return {};
    }

    Sliceable* crate = nullptr;
    vb::GameObject* blade = nullptr;
    HeldProp* prop = nullptr;
    HeldSlicer* slicer = nullptr;
    Character* figure = nullptr;
    Vector3 startPosition;
    vb::Quaternion startRotation;
    // Shared ownership keeps the whole mesh alive while the crate wears a cut one, so comparing
    // pointers later really tells whether the same mesh is back.
    std::shared_ptr<vb::Mesh> originalMesh;
};

TEST_F(SliceableTest, NoCutBeforeTheFirstReset) {
    prop->SetCanSlice(true);
    // Makes sure the slicer itself is willing, so that the missing cut below is down to the
    // crate's state.
    ASSERT_TRUE(slicer->CanSlice());
    Pass();
    EXPECT_EQ(Sliceables(), 1);
    EXPECT_TRUE(crate->Sliced()) << "a placed sliceable counts as cut until the game's first reset";
}

TEST_F(SliceableTest, CutsOnlyWhileTheFigureIsTucked) {
    game->OnResetGame.Invoke();
    ASSERT_FALSE(crate->Sliced());
    // The untucked pass comes first within the same attempt, which also shows that a touch without
    // a cut does not use the object up.
    prop->SetCanSlice(false);  // stretched out
    Pass();
    EXPECT_EQ(Sliceables(), 1) << "no cut untucked";
    EXPECT_FALSE(slicer->MadeSlice());

    prop->SetCanSlice(true);  // tucked
    Pass();
    ASSERT_EQ(Sliceables(), 2) << "touching it again while tucked cuts it";
    Sliceable* copy = Copy();
    EXPECT_TRUE(crate->Sliced());
    EXPECT_TRUE(crate->IsOriginal());
    EXPECT_TRUE(copy->Sliced());
    EXPECT_FALSE(copy->IsOriginal());
    EXPECT_TRUE(slicer->MadeSlice());
    EXPECT_TRUE(prop->HasMadeAction());
    EXPECT_TRUE(crate->GetComponent<LevelGoal>()->IsComplete()) << "the cut completes the object's goal";
    EXPECT_EQ(copy->GetComponent<LevelGoal>(), nullptr) << "the copy carries no goal of its own";
    EXPECT_EQ(crate->Rigidbody()->constraints(), vb::RigidbodyConstraints::None) << "the halves are let go";
    // The cut faces, the last slot of both halves, take the slice colour.
    for (Sliceable* half : {crate, copy}) {
        auto* renderer = half->GetComponent<vb::MeshRenderer>();
        // The whole crate has one material, so a cut adds one slot. The assertion also guards the
        // call to back() below.
        ASSERT_EQ(renderer->materials().size(), 2u);
        EXPECT_EQ(renderer->materials().back()->color(), crate->SliceColour());
        EXPECT_NE(half->GetComponent<vb::MeshFilter>()->mesh(), originalMesh);
    }
}

TEST_F(SliceableTest, TheCutSetsOffTheObjectsCharge) {
    // A weightless box on the default layer, the only layer the crate's charge searches.
    vb::GameObject* box = vb::GameObject::Create("Box");
    box->transform()->SetPosition(crate->transform()->position() + Vector3(0, 0, 2));
    auto* body = box->AddComponent<vb::Rigidbody>();
    // With no gravity the box keeps a velocity of exactly zero until something pushes it, which
    // lets the untucked pass be checked by plain equality.
    body->SetUseGravity(false);
    box->AddComponent<vb::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    game->OnResetGame.Invoke();
    prop->SetCanSlice(false);
    Pass();
    EXPECT_EQ(body->velocity(), Vector3::zero()) << "no cut, no blast";
    prop->SetCanSlice(true);
    Pass();
    ASSERT_EQ(Sliceables(), 2);
    // The box stands 2 units along +z from the crate, so away from it means a positive z.
    EXPECT_GT(body->velocity().z, 1.0f) << "thrown away from the crate";
    EXPECT_GT(body->velocity().y, 0.0f);
}

// A figure heading straight up gives no cutting plane: the slicer reports no cut and nothing changes.
TEST_F(SliceableTest, NoPlaneNoCutAndNothingChanges) {
    // Turns the figure's forward to world up; the second argument must not be parallel to that,
    // hence back. The plane's normal is up x travel, here (0,1,0) x (0,1,0) = 0, so no plane can
    // be made.
    figure->transform()->SetRotation(vb::Quaternion::LookRotation(Vector3::up(), Vector3::back()));
    ASSERT_NEAR(Vector3::Cross(Vector3::up(), figure->Axis()).magnitude(), 0, 1e-5f);
    game->OnResetGame.Invoke();
    prop->SetCanSlice(true);
    Pass();
    EXPECT_EQ(Sliceables(), 1);
    EXPECT_FALSE(crate->Sliced());
    EXPECT_FALSE(slicer->MadeSlice());
    EXPECT_FALSE(crate->GetComponent<LevelGoal>()->IsComplete());
    EXPECT_EQ(crate->GetComponent<vb::MeshFilter>()->mesh(), originalMesh);
    EXPECT_EQ(crate->Rigidbody()->constraints(), vb::RigidbodyConstraints::FreezeAll);
}

TEST_F(SliceableTest, NeverACutHalfAnObjectCutThisAttemptOrADroppedProp) {
    game->OnResetGame.Invoke();
    prop->SetCanSlice(true);
    Pass();
    ASSERT_EQ(Sliceables(), 2);
    Pass();
    EXPECT_EQ(Sliceables(), 2) << "cut halves are not cut again";

    // The object made whole on its own while the slicer still lists it: not cut again this attempt.
    Copy()->OnReset();
    vb::Engine::Step();
    crate->OnReset();
    // The crate's own flag no longer stands in the way here, so what prevents a cut in the next
    // pass is the slicer's memory of this attempt.
    ASSERT_FALSE(crate->Sliced());
    Pass();
    EXPECT_EQ(Sliceables(), 1);

    // A new attempt, but the prop has been dropped.
    game->OnResetGame.Invoke();
    vb::Engine::Step();
    prop->SetCanSlice(true);
    prop->Drop(Vector3::zero(), Vector3::zero());
    // Keeps the loose blade where Pass puts it, so it still touches the crate and the drop is what
    // is being tested.
    blade->GetComponent<vb::Rigidbody>()->SetUseGravity(false);
    Pass();
    EXPECT_EQ(Sliceables(), 1) << "a dropped prop never cuts";
    EXPECT_FALSE(crate->Sliced());
}

TEST_F(SliceableTest, HalvesPartHorizontallyOppositeAtEqualSpeedFasterOnABonusCut) {
    float speeds[2] = {0, 0};
    for (int bonus = 0; bonus < 2; ++bonus) {
        SCOPED_TRACE(bonus ? "bonus cut" : "plain cut");
        // The reset and the step clear away the copy from the previous round. If it stayed, the
        // wait below would find it at once and measure an old half.
        game->OnResetGame.Invoke();
        vb::Engine::Step();
        prop->SetCanSlice(true);
        if (bonus) prop->PropBonusAchieved();
        blade->transform()->SetPosition(crate->transform()->position());
        // Stepped frame by frame instead of through Pass, whose five frames would let the damping
        // eat into the speed before it is read.
        for (int i = 0; i < 5 && !Copy(); ++i) vb::Engine::Step();
        ASSERT_NE(Copy(), nullptr);
        auto [a, b] = PartingVelocities();
        const Vector3 ha(a.x, 0, a.z), hb(b.x, 0, b.z);
        EXPECT_NEAR(std::fabs(a.y), 0, 0.2f) << "horizontal (at most one step of gravity)";
        EXPECT_NEAR(std::fabs(b.y), 0, 0.2f);
        EXPECT_NEAR(ha.magnitude(), hb.magnitude(), 1e-3f) << "equal speed";
        EXPECT_NEAR(Vector3::Dot(ha.normalized(), hb.normalized()), -1, 1e-3f) << "opposite";
        // Across the cut: the plane's normal is up x the figure's travel (+z), so the halves part along x.
        EXPECT_GT(std::fabs(ha.normalized().x), 0.9f);
        speeds[bonus] = ha.magnitude();
        blade->transform()->SetPosition({0, 0.5f, -3});
        if (bonus) {
            EXPECT_TRUE(crate->FlameTrailsObject()->activeSelf()) << "the bonus cut lights the trails";
        }
    }
    // One frame of the 2 percent decay gives 5 * 0.98 = 4.9, within the tolerance; two give 4.80,
    // outside it.
    EXPECT_NEAR(speeds[0], 5, 0.15f) << "the configured push of 5 (within a frame's damping)";
    // Both rounds are read at the same point after the cut, so the damping cancels out in the
    // ratio: 6.125 / 4.9 = 1.25. That allows a much tighter tolerance than the speed itself.
    EXPECT_NEAR(speeds[1] / speeds[0], 1.25f, 1e-3f);
}

TEST_F(SliceableTest, RetryRemovesTheCopyAndRestoresTheOriginal) {
    game->OnResetGame.Invoke();
    prop->SetCanSlice(true);
    Pass();
    ASSERT_EQ(Sliceables(), 2);
    // Gives the half time to drift, as a restored position proves nothing if it never changed.
    vb::Engine::StepFrames(30);
    ASSERT_GT(Vector3::Distance(crate->transform()->position(), startPosition), 0.1f) << "the half has moved";
    game->OnResetGame.Invoke();
    vb::Engine::Step();
    EXPECT_EQ(Sliceables(), 1) << "the copy is gone";
    EXPECT_FALSE(crate->Sliced());
    EXPECT_LT(Vector3::Distance(crate->transform()->position(), startPosition), 1e-4f);
    EXPECT_LT(vb::Quaternion::Angle(crate->transform()->rotation(), startRotation), 0.01f);
    EXPECT_EQ(crate->GetComponent<vb::MeshFilter>()->mesh(), originalMesh);
    EXPECT_EQ(crate->GetComponent<vb::MeshCollider>()->vertices().size(), 8u) << "the collider is whole again";
    auto* renderer = crate->GetComponent<vb::MeshRenderer>();
    // The slot added for the cut face has to go as well, leaving the crate's single material in
    // its first colour.
    ASSERT_EQ(renderer->materials().size(), 1u);
    EXPECT_EQ(renderer->materials().front()->color(), vb::Color(0.72f, 0.52f, 0.3f, 1));
    EXPECT_EQ(crate->Rigidbody()->constraints(), vb::RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(crate->Rigidbody()->velocity(), Vector3::zero());
    EXPECT_FALSE(crate->FlameTrailsObject()->activeSelf());
    EXPECT_FALSE(crate->GetComponent<LevelGoal>()->IsComplete());
    EXPECT_FALSE(slicer->MadeSlice()) << "the slicer forgets what it cut";
    // And it can be cut again in the new attempt.
    Pass();
    // SetCanSlice is not called again: the permission outlasts the reset, while the record of what
    // was cut does not.
    EXPECT_EQ(Sliceables(), 2);
}

TEST_F(SliceableTest, OnlyTheXOfAHalfsVelocityDecaysTwoPercentAFrame) {
    game->OnResetGame.Invoke();
    prop->SetCanSlice(true);
    Pass();
    Sliceable* copy = Copy();
    ASSERT_NE(copy, nullptr);
    vb::Rigidbody* body = copy->Rigidbody();
    copy->transform()->SetPosition({20, 10, 20});  // clear of everything
    body->SetUseGravity(false);
    // With gravity and spin removed and nothing near to hit, the decay is what is left to change
    // the velocity.
    body->SetAngularVelocity(Vector3::zero());
    // Set after Pass, so that it replaces whatever the cut's push left behind.
    body->SetVelocity({5, 1, 5});
    vb::Engine::StepFrames(10);
    const Vector3 v = body->velocity();
    // 5 * 0.98^10 is about 4.085. The unchanged y and z below show that this is not ordinary drag,
    // which would slow all three axes.
    EXPECT_NEAR(v.x, 5 * std::pow(0.98f, 10), 1e-3f);
    EXPECT_NEAR(v.y, 1, 1e-4f);
    EXPECT_NEAR(v.z, 5, 1e-4f);
}

// Impact sounds: louder than 5 only, while an attempt runs; a sliceable on the same layer is the other sound.
TEST_F(SliceableTest, ImpactSoundsAboveFiveOnlyWhileInProgress) {
    auto* sound = vb::GameObject::Create("Audio")->AddComponent<SoundController>();
    (void)sound;
    vb::GameObject* playerObject = vb::GameObject::Create("PlayerController");
    playerObject->AddComponent<XYInputHandler>();
    playerObject->AddComponent<PlayerController>()->SetCharacter(figure);
    const int sliceable = crate->gameObject()->layer();
    struct Row {
        float speed;
        int layer;
        bool inProgress;
        const char* sound;  // nothing: silent
    };
    // 5.0 is the limit itself and stays silent, 5.01 is just above it. The 4.0 row shows that the
    // limit holds for sliceables too, and the 9.0 row that speed does not count outside an
    // attempt.
    const Row rows[] = {{5.0f, 0, true, nullptr},
                        {5.01f, 0, true, "SFX-Wood-Hit-Ground"},
                        {5.01f, sliceable, true, "SFX-Wood-Hit-Wood"},
                        {4.0f, sliceable, true, nullptr},
                        {9.0f, 0, false, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.speed << " on layer " << row.layer);
        // Stops what the previous row started, which could otherwise still be playing and be
        // counted for this one.
        vb::SoundManager::StopAll();
        game->SetGameInProgress(row.inProgress);
        crate->Impact(row.speed, row.layer);
        // Both names are checked for each row, so the wrong sound fails as well as a missing one.
        // For silent rows the null test comes first and no string is built from a null pointer.
        for (const char* name : {"SFX-Wood-Hit-Ground", "SFX-Wood-Hit-Wood"})
            EXPECT_EQ(vb::SoundManager::IsPlaying(name), row.sound && std::string(row.sound) == name) << name;
    }
}

TEST_F(SliceableTest, MissingPortalTravellerIsLoggedAndSetUpGoesOn) {
    // Has to exist before the crate is instantiated, so that it catches what set-up logs.
    vb::LogCapture log;
    vb::GameObject* copy = vb::Instantiate(crate->gameObject());
    vb::Engine::Step();
    EXPECT_TRUE(log.Contains("Sliceable " + copy->name() + " does not have PortalSliceableTraveller component!",
                             vb::LogLevel::Error));
    // The clone must refer to its own body and not to that of the crate it was made from.
    EXPECT_EQ(copy->GetComponent<Sliceable>()->Rigidbody(), copy->GetComponent<vb::Rigidbody>());
    EXPECT_EQ(copy->GetComponent<vb::Rigidbody>()->constraints(), vb::RigidbodyConstraints::FreezeAll)
        << "the freeze is applied all the same";
}

}  // namespace
}  // namespace Pellow::test

namespace Pellow::test {
namespace {

TEST_F(SliceableTest, TheDataCheckNamesEveryMissingPart) {
    auto problems = vb::SceneFile::Check(vb::test::FixturePath("mechanics/SliceableMissingParts.json"));
    for (const char* expected : {"'BareCrate'", "field '_rigidBody': no rigid body", "no ObjectSlicer on the object",
                                 "no convex MeshCollider on the object", "a sliceable must be on \"Sliceable\""}) {
        bool found = false;
        for (const std::string& p : problems) found |= p.find(expected) != std::string::npos;
        EXPECT_TRUE(found) << "missing: " << expected;
    }
    // Five texts are looked for but four problems expected: the object's name is part of a
    // message, not a problem of its own.
    EXPECT_EQ(problems.size(), 4u);
    // This crate has no portal traveller and still passes: that lack is logged when the crate is
    // set up, not reported by the data check.
    EXPECT_TRUE(vb::SceneFile::Check(vb::test::FixturePath("mechanics/SliceCrate.json")).empty());
}

// A level reached by playing on: its crate is enabled and the level's reset raised in the same frame,
// before the crate's first frame. It stays where it was placed, whole, and can be cut.
TEST_F(SliceableTest, AResetBeforeItsFirstFrameLeavesItInPlaceAndReadyToCut) {
    vb::GameObject* late = vb::Instantiate(crate->gameObject());
    const Vector3 placed(1.5f, 0.5f, 3);
    late->transform()->SetPosition(placed);
    // Raised before any frame is stepped, which is the whole case: a step in between would let the
    // crate go through its first frame.
    game->OnResetGame.Invoke();
    vb::Engine::StepFrames(2);
    auto* sliceable = late->GetComponent<Sliceable>();
    EXPECT_LT((late->transform()->position() - placed).magnitude(), 1e-3f) << "moved by a reset of nothing recorded";
    EXPECT_FALSE(sliceable->Sliced()) << "a whole crate that the blade cannot cut";
    // And a later retry puts it back at that place.
    late->transform()->SetPosition(placed + Vector3(0, 2, 0));
    // No frame is stepped before the check, so the move from y 2.5 back to 0.5 has to happen
    // within the Invoke.
    game->OnResetGame.Invoke();
    EXPECT_LT((late->transform()->position() - placed).magnitude(), 1e-3f);
}

}  // namespace
}  // namespace Pellow::test
