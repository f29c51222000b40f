/*
 * Checks how a generator turns a spline into a row of trigger capsules and a track built from a
 * template, and how the spline orients things along itself. The generator is configured first and
 * builds both parts on the first engine step; after that, a changed setting is applied by calling
 * the matching setup method again. Capsules go under one parent and the track under another, so
 * each can be cleared and rebuilt without touching the other. The last test needs no scene and
 * works on splines directly.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "mechanics/WendleSplineGenerator.h"
#include "mechanics/WendleSplineHolder.h"
#include "mechanics/WendleSplineTrigger.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

// The two parent pointers are filled in by the helper and stay null until it has run. They belong
// to the scene, and the tests read them to count what was built.
class TrackBuilderTest : public MechanicsFixture {
protected:
    // A generator at (5, 0, 0) whose path runs 20 units along +z in its own frame.
    WendleSplineGenerator* Generator(int triggers, WendleTrackType type = WendleTrackType::Railtrack) {
        // The helper leaves the generator unbuilt. Parents, path, count and type must all be set
        // before the first step, because that step does the building.
        vb::GameObject* go = vb::GameObject::Create("Track");
        go->transform()->SetPosition({5, 0, 0});
        colliderParent = vb::GameObject::Create("Triggers")->transform();
        // Passing false keeps the parent's local position of zero, so it moves along with the
        // track to (5, 0, 0) and does not stay at the world origin.
        colliderParent->SetParent(go->transform(), false);
        generatorParent = vb::GameObject::Create("Generated")->transform();
        generatorParent->SetParent(go->transform(), false);
        auto* generator = go->AddComponent<WendleSplineGenerator>();
        generator->SetParents(colliderParent, generatorParent);
        generator->SetPath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
        generator->SetSegmentTriggerColliderCount(triggers);
        generator->SetTrackType(type);
        return generator;
    }
    vb::Transform* colliderParent = nullptr;
    vb::Transform* generatorParent = nullptr;
};

TEST_F(TrackBuilderTest, TriggersTileThePathWithDefaultSizes) {
    WendleSplineGenerator* generator = Generator(4);
    vb::Engine::Step();
    ASSERT_EQ(generator->SegmentPathColliders().size(), 4u);
    ASSERT_EQ(colliderParent->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        vb::CapsuleCollider* capsule = generator->SegmentPathColliders()[i].get();
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->transform()->parent(), colliderParent);
        EXPECT_EQ(capsule->gameObject()->name(), "TrackCollider");
        EXPECT_EQ(capsule->gameObject()->tag(), "LevelSpline");
        EXPECT_TRUE(capsule->isTrigger());
        EXPECT_FLOAT_EQ(capsule->radius(), 2.0f);
        // Four triggers over 20 units make segments of 5, and each capsule is 7 long. The first
        // covers z from -1 to 6 and the second from 4 to 11, so neighbours overlap by 2 and a body
        // passing a joint is still inside a trigger.
        EXPECT_NEAR(capsule->height(), 5.0f + 2.0f, 1e-3f) << "two units longer than its segment";
        EXPECT_EQ(capsule->direction(), 2);
        // Capsules sit at the middle of their segments, at z = 2.5, 7.5, 12.5 and 17.5. The x of 5
        // shows that the path was carried from the generator's frame into the world.
        EXPECT_LT(vb::Vector3::Distance(capsule->transform()->position(), {5, 0, 2.5f + 5.0f * i}), 1e-3f);
        EXPECT_LT(vb::Vector3::Distance(capsule->transform()->forward(), vb::Vector3::forward()), 1e-4f);
        auto* trigger = capsule->GetComponent<WendleSplineTrigger>();
        ASSERT_NE(trigger, nullptr);
        // Each trigger keeps a link to its generator, so code that touches a capsule can find the
        // path it belongs to.
        EXPECT_EQ(trigger->WendleSplineGenerator(), generator);
    }
}

TEST_F(TrackBuilderTest, RebuildingClearsTheTriggerParentAndCountZeroBuildsNone) {
    WendleSplineGenerator* generator = Generator(3);
    vb::Engine::Step();
    vb::GameObject::Create("Stray")->transform()->SetParent(colliderParent, false);
    // Three capsules plus the stray make four, which confirms that the stray is really under the
    // parent before the rebuild.
    ASSERT_EQ(colliderParent->childCount(), 4);
    generator->SetupColliders();
    // The count is right straight after the call, with no step between, so old children are gone
    // at once and do not linger until the end of the frame. Anything placed by hand under this
    // parent is lost on a rebuild.
    EXPECT_EQ(colliderParent->childCount(), 3) << "a child not made by the generator goes too";
    EXPECT_EQ(Find("Stray"), nullptr);
    generator->SetSegmentTriggerColliderCount(0);
    generator->SetupColliders();
    EXPECT_EQ(colliderParent->childCount(), 0);
    // The list is emptied along with the objects, so it holds no entries for capsules that are
    // gone.
    EXPECT_TRUE(generator->SegmentPathColliders().empty());
}

// Each type puts its own template under the generator parent, replacing the last one; the riding
// surface follows the path.
TEST_F(TrackBuilderTest, EachTrackTypeLaysItsTemplate) {
    struct Row {
        WendleTrackType type;
        const char* name;
        bool mesh, surface;
    };
    WendleSplineGenerator* generator = Generator(2);
    vb::Engine::Step();
    // The first step has already built a railtrack, so even the first row replaces an existing
    // track. The last two rows are opposites: one has a visible mesh without a surface, the other
    // a surface without a visible mesh.
    for (Row row : {Row{WendleTrackType::Railtrack, "TrackRailtrack", true, true},
                    Row{WendleTrackType::Rollercoaster, "TrackRollercoaster", true, true},
                    Row{WendleTrackType::SplineOnly, "TrackSplineOnly", true, false},
                    Row{WendleTrackType::SurfaceColliderOnly, "TrackSurfaceColliderOnly", false, true}}) {
        SCOPED_TRACE(row.name);
        generator->SetTrackType(row.type);
        ASSERT_TRUE(generator->SetupTrack());
        // Exactly one child means the previous template was removed and not just hidden or covered
        // by the new one.
        ASSERT_EQ(generatorParent->childCount(), 1);
        EXPECT_EQ(generatorParent->GetChild(0)->gameObject()->name(), row.name);
        WendleSplineHolder* holder = generator->Track();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->InputSplinePath().points().size(), 3u);
        EXPECT_EQ(holder->TrackMesh() != nullptr, row.mesh);
        EXPECT_EQ(holder->SurfaceMesh() != nullptr, row.surface);
        if (row.surface) {
            // The bounds run from 0 to 20 in z with their centre at x = 5, although the path
            // itself lies at x = 0. The surface therefore includes the generator's offset.
            vb::Bounds b = holder->SurfaceMesh()->bounds();
            EXPECT_NEAR(b.min().z, 0, 0.05f);
            EXPECT_NEAR(b.max().z, 20, 0.05f);
            EXPECT_NEAR(b.center().x, 5, 0.05f);
            EXPECT_NE(holder->ColliderObject()->GetComponent<vb::MeshCollider>(), nullptr);
        }
        // Changing the track leaves the triggers alone: there are still two after each rebuild.
        EXPECT_EQ(generator->SegmentPathColliders().size(), 2u);
    }
}

TEST_F(TrackBuilderTest, AnUnknownTrackTypeBuildsNothingAndSaysSo) {
    // The value 7 matches no track type, as a damaged or outdated scene file might contain. The
    // setter stores it unchanged, and it is refused only by the data check and when building.
    WendleSplineGenerator* generator = Generator(2, static_cast<WendleTrackType>(7));
    std::vector<std::string> problems;
    generator->CheckData(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("field '_wendleTrackType'"), std::string::npos) << problems[0];
    // The capture must be in place before the step, because the first step is when the generator
    // tries to build and logs the error.
    vb::LogCapture log;
    vb::Engine::Step();
    EXPECT_TRUE(log.Contains("Unknown track type 7", vb::LogLevel::Error));
    EXPECT_EQ(generatorParent->childCount(), 0);
    EXPECT_EQ(generator->Track(), nullptr);
}

// The path's frame: forward along the tangent, level right, up across both.
TEST_F(TrackBuilderTest, PathOrientationFollowsTheTangent) {
    // The path runs level and then climbs, so the samples include sloping tangents. A level right
    // vector means no roll, and an up vector with positive y means the frame is not upside down.
    Spline path({{0, 0, 0}, {10, 0, 0}, {20, 10, 0}});
    for (float t : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(t);
        vb::Quaternion r = path.Orientation(t);
        EXPECT_LT(vb::Vector3::Distance(r * vb::Vector3::forward(), path.Tangent(t)), 1e-4f);
        EXPECT_NEAR((r * vb::Vector3::right()).y, 0, 1e-4f);
        EXPECT_GT((r * vb::Vector3::up()).y, 0);
    }
    // A path along +z already points the way an unrotated object faces, so its orientation should
    // be no rotation at all.
    Spline level({{0, 0, 0}, {0, 0, 10}});
    EXPECT_LT(vb::Quaternion::Angle(level.Orientation(0.5f), vb::Quaternion::identity()), 0.01f);
    // Straight up is the special case: the tangent is parallel to world up, so a cross product of
    // the two has no length and cannot supply a right vector. Normalising it without care would
    // give NaN, which the last check looks for.
    Spline vertical({{0, 0, 0}, {0, 10, 0}});
    vb::Quaternion up = vertical.Orientation(0.5f);
    EXPECT_LT(vb::Vector3::Distance(up * vb::Vector3::forward(), vb::Vector3::up()), 1e-4f);
    EXPECT_FALSE(std::isnan(up.x));
}

}  // namespace
}  // namespace Pellow::test
