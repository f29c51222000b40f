/*
 * Builds cylinder colliders out of boxes that cross at the axis and checks their sizes, turns,
 * names and switches against the geometry. Each test takes a fresh builder, sets its values, calls
 * Build and reads the boxes back; the values that shape the prism are set before Build, the
 * trigger and enabled switches after it. The last test lets the physics run instead, dropping a
 * ball to show that a face lies where the formula puts it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "mechanics/CylinderColliderBuilder.h"
#include "tests/mechanics/MechanicsFixture.h"

namespace Pellow::test {
namespace {

using Direction = CylinderColliderBuilder::DirectionEnum;

class CylinderColliderBuilderTest : public MechanicsFixture {
protected:
    // Each call makes a new object and leaves Build to the caller, so whatever a test doesn't set
    // stays at the component's default.
    CylinderColliderBuilder* Builder() {
        return vb::GameObject::Create("Cylinder")->AddComponent<CylinderColliderBuilder>();
    }
};

// n boxes turned 0, 180/n, ... degrees, each 2 r tan(90/n) wide: a regular 2n-gon around the circle.
TEST_F(CylinderColliderBuilderTest, BoxesFormARegularPrismAroundTheCircle) {
    struct Row {
        int count;
        float radius, height;
    };
    for (Row row : {Row{4, 0.5f, 1}, Row{6, 2.0f, 3}, Row{9, 1.5f, 0.5f}}) {
        SCOPED_TRACE(row.count);
        CylinderColliderBuilder* builder = Builder();
        builder->SetBoxCount(row.count);
        builder->SetRadius(row.radius);
        builder->SetHeight(row.height);
        builder->Build();
        ASSERT_EQ(builder->Colliders().size(), static_cast<size_t>(row.count));
        // Six boxes at radius 2, for example, stand 30 degrees apart and are 4 * tan(15 degrees) =
        // 1.07 wide.
        const float width = 2 * row.radius * std::tan(vb::Mathf::Deg2Rad * 90.0f / row.count);
        for (int i = 0; i < row.count; ++i) {
            vb::BoxCollider* box = builder->Colliders()[i].get();
            EXPECT_NEAR(box->size().x, width, 1e-4f);
            EXPECT_NEAR(box->size().y, row.height, 1e-5f);
            // Each box is as deep as the whole diameter and so supplies two opposite sides: n
            // boxes give 2n sides, and the turns stop short of 180 degrees.
            EXPECT_NEAR(box->size().z, 2 * row.radius, 1e-5f);
            const vb::Quaternion expected = vb::Quaternion::AngleAxis(180.0f / row.count * i, vb::Vector3::up());
            EXPECT_LT(vb::Quaternion::Angle(box->transform()->localRotation(), expected), 0.01f);
        }
        vb::DestroyImmediate(builder->gameObject());
    }
    // With four boxes at 0, 45, 90 and 135 degrees the flat sides touch the circle: each side's middle
    // lies at the radius.
    CylinderColliderBuilder* four = Builder();
    // Nothing is set here, so the check also pins the defaults: four boxes at radius 0.5, each
    // about 0.414 wide.
    four->Build();
    EXPECT_NEAR(four->CalculateBoxSize().x, 2 * 0.5f * std::tan(vb::Mathf::Deg2Rad * 22.5f), 1e-5f);
}

TEST_F(CylinderColliderBuilderTest, ValuesAreClampedAndARebuildReplacesTheBoxes) {
    CylinderColliderBuilder* builder = Builder();
    builder->SetBoxCount(2);
    builder->SetRadius(-1);
    builder->SetHeight(-3);
    EXPECT_EQ(builder->BoxCount(), 4);
    EXPECT_EQ(builder->Radius(), 0);
    EXPECT_EQ(builder->Height(), 0);
    builder->SetRadius(1);
    builder->SetBoxCount(5);
    builder->Build();
    builder->SetBoxCount(6);
    builder->Build();
    ASSERT_EQ(builder->Colliders().size(), 6u);
    // No engine step runs between the two builds, so the first five boxes must be gone as soon as
    // Build returns; if they stayed, there would be 11 children.
    ASSERT_EQ(builder->transform()->childCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(builder->transform()->GetChild(i)->gameObject()->name(), "CylinderBox (" + std::to_string(i + 1) + ")");
    EXPECT_TRUE(builder->IsBuilt());
    builder->Clean();
    EXPECT_FALSE(builder->IsBuilt());
    EXPECT_EQ(builder->transform()->childCount(), 0);
}

// The cylinder's axis: the boxes' height runs along local x, y or z.
TEST_F(CylinderColliderBuilderTest, TheAxisTurnsTheHeight) {
    struct Row {
        Direction direction;
        vb::Vector3 axis;
    };
    for (Row row : {Row{Direction::XAxis, vb::Vector3::right()}, Row{Direction::YAxis, vb::Vector3::up()},
                    Row{Direction::ZAxis, vb::Vector3::forward()}}) {
        SCOPED_TRACE(static_cast<int>(row.direction));
        CylinderColliderBuilder* builder = Builder();
        builder->SetDirection(row.direction);
        builder->Build();
        for (auto& box : builder->Colliders()) {
            // A box's height is its local y, so turning up by the box's rotation shows where the
            // height points. Either sign will do, and 0.9999 allows a tilt of about 0.8 degrees.
            const vb::Vector3 heightAxis = box->transform()->localRotation() * vb::Vector3::up();
            EXPECT_GT(std::fabs(vb::Vector3::Dot(heightAxis, row.axis)), 0.9999f);
        }
        vb::DestroyImmediate(builder->gameObject());
    }
}

// The switches are set after Build, so they have to reach boxes that already exist, not just those
// of a later build.
TEST_F(CylinderColliderBuilderTest, SwitchesAndPassesTriggerOnToItsBoxes) {
    CylinderColliderBuilder* builder = Builder();
    builder->Build();
    builder->SetIsTrigger(true);
    builder->SetEnabled(false);
    for (auto& box : builder->Colliders()) {
        EXPECT_TRUE(box->isTrigger());
        EXPECT_FALSE(box->enabled());
    }
    builder->SetEnabled(true);
    for (auto& box : builder->Colliders()) EXPECT_TRUE(box->enabled());
}

// A ball dropped on a lying 4-box cylinder comes to rest on a flat face on top, at radius + ball radius.
TEST_F(CylinderColliderBuilderTest, ABallRestsOnTheFlatTopOfALyingCylinder) {
    vb::GameObject* go = vb::GameObject::Create("Log");
    go->transform()->SetPosition({0, 2, 0});
    auto* builder = go->AddComponent<CylinderColliderBuilder>();
    builder->SetRadius(1);
    builder->SetHeight(6);
    builder->SetDirection(Direction::ZAxis);
    builder->Build();
    vb::GameObject* ball = vb::GameObject::Create("Ball");
    // The top face reaches tan(22.5 degrees) = 0.414 to each side of the axis, so a ball starting
    // at x = 0.05 comes down on the face and not on an edge.
    ball->transform()->SetPosition({0.05f, 5, 0.5f});
    ball->AddComponent<vb::SphereCollider>()->SetRadius(0.25f);
    auto* body = ball->AddComponent<vb::Rigidbody>();
    StepSeconds(3);
    // The top of the octagon is a flat side at the radius (a box turned 0 or 90 degrees about z).
    EXPECT_NEAR(body->position().y, 2 + 1 + 0.25f, 0.03f);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_LT(std::fabs(body->position().x), 0.45f) << "still on the top face";
}

}  // namespace
}  // namespace Pellow::test
