/*
 * Checks the blob shadow's placement under a dressed figure and the two ways of moving a character
 * on the ground. The shadow test uses the fixture's rig and works out the expected height and
 * length from its bones. The movement tests leave that figure undressed and build plain sphere
 * bodies, with gravity off so that velocity changes come from the movement component alone.
 * Whether a game is in progress is set on each walker first, since it decides between damping and
 * steering.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "character/CharacterMovementDirectional.h"
#include "character/CharacterMovementSpline.h"
#include "character/CharacterShadow.h"
#include "engine/core/SceneFile.h"
#include "engine/physics/SphereCollider.h"
#include "tests/character/RigFixture.h"

namespace Pellow::test {
namespace {

using ShadowAndMovementTest = RigFixture;

TEST_F(ShadowAndMovementTest, ShadowLiesBelowTheBodyLiftedByHeightAndStretchedByItsLength) {
    figure->transform()->SetPosition({0, 3, 0});
    EquipAndReset();
    vb::GameObject* go = vb::SceneFile::InstantiatePrefab("BlobShadow");
    ASSERT_NE(go, nullptr);
    auto* shadow = go->GetComponent<CharacterShadow>();
    const vb::Vector3 initial = shadow->initialScale();
    shadow->CastShadow(rig);
    vb::Vector3 pelvis = rig->RagdollPelvis()->position();
    // The lift is the pelvis height as a share of the ray's reach: close to 0 for a pelvis near
    // the ground and 1 at the full reach. It also keeps the shadow above the ground's surface.
    float lift = pelvis.y / shadow->maxCastDistance;  // the ground's top is at y = 0, straight below
    EXPECT_NEAR(go->transform()->position().y, lift, 1e-3f);
    EXPECT_NEAR(go->transform()->position().x, rig->GetCenterOfMass().x, 1e-3f);
    vb::Vector3 d = rig->HeadTransform()->position() - rig->LeftLowerLegTransform()->position();
    // Only the horizontal distance from head to lower leg lengthens the shadow. A difference of
    // 0.3 in x and 0.4 in z would add 0.5 to the z scale, whatever the height between them; the x
    // scale stays as it was.
    EXPECT_NEAR(go->transform()->localScale().z, initial.z + std::sqrt(d.x * d.x + d.z * d.z), 1e-4f);
    EXPECT_EQ(go->transform()->localScale().x, initial.x);

    // Out of reach of the ray: the shadow keeps its place and size.
    vb::Vector3 kept = go->transform()->position();
    figure->transform()->SetPosition({0, 40, 0});
    outfit->Reset(figure->transform()->position());
    vb::Engine::StepFrames(2);
    shadow->CastShadow(rig);
    EXPECT_EQ(go->transform()->position(), kept);
}

TEST_F(ShadowAndMovementTest, GroundMovementOnlyDampsOutsidePlay) {
    vb::Physics::SetGravity({0, 0, 0});
    for (bool spline : {false, true}) {
        SCOPED_TRACE(spline ? "spline" : "directional");
        vb::GameObject* body = vb::GameObject::Create("Walker");
        auto* rb = body->AddComponent<vb::Rigidbody>();
        body->AddComponent<vb::SphereCollider>();
        auto* walker = body->AddComponent<Character>();
        CharacterMovement* move = spline ? static_cast<CharacterMovement*>(body->AddComponent<CharacterMovementSpline>())
                                         : body->AddComponent<CharacterMovementDirectional>();
        body->transform()->SetPosition({0, 10, 0});
        walker->SetGameState(false, false);
        rb->SetVelocity({10, 0, -5});
        vb::Engine::StepFrames(3);
        // One physics step per frame gives three factors of 0.9: x goes 10, 9, 8.1, 7.29 and z
        // ends at -3.645.
        EXPECT_NEAR(rb->velocity().x, 10 * 0.9f * 0.9f * 0.9f, 1e-3f);
        EXPECT_NEAR(rb->velocity().z, -5 * 0.9f * 0.9f * 0.9f, 1e-3f);
        move->MoveInDirection({0, 0});
        // The next pass puts its walker at the same place, so this one has to be gone first or the
        // two spheres would overlap.
        vb::Destroy(body);
        vb::Engine::Step();
    }
}

TEST_F(ShadowAndMovementTest, DirectionalMovementSteersOnlyForARealDirection) {
    vb::Physics::SetGravity({0, 0, 0});
    vb::GameObject* body = vb::GameObject::Create("Walker");
    auto* rb = body->AddComponent<vb::Rigidbody>();
    body->AddComponent<vb::SphereCollider>();
    body->AddComponent<Character>()->SetGameState(true, false);
    auto* move = body->AddComponent<CharacterMovementDirectional>();
    rb->SetVelocity({1, 2, 3});
    move->MoveInDirection({0, 0});
    EXPECT_EQ(rb->velocity(), vb::Vector3(1, 2, 3)) << "a zero direction changes nothing";
    move->MoveInDirection({1, 0});
    const float speed = ConfigFinder::Instance()->PlayerConfig()->PlayerSpeed * vb::Time::fixedDeltaTime();
    // The old x of 1 is replaced, not added to: the result is the configured speed times the fixed
    // time step.
    EXPECT_NEAR(rb->velocity().x, speed, 1e-5f);
    EXPECT_EQ(rb->velocity().y, 2) << "the vertical velocity is kept";
    EXPECT_EQ(move->DesiredForward(), vb::Vector3(1, 0, 0));
    vb::Engine::Step();
    // After a step, Forward follows the whole velocity, its vertical part of 2 included, whereas
    // DesiredForward above is the flat input direction. A dot product of 1 between unit vectors
    // means they point the same way.
    EXPECT_NEAR(vb::Vector3::Dot(move->Forward(), vb::Vector3(speed, 2, 0).normalized()), 1, 1e-4f);
}

}  // namespace
}  // namespace Pellow::test
