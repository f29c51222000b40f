/*
 * Checks which colliders a physics query may answer with and which pairs of colliders may touch,
 * as decided by layers, masks and trigger settings. Each test builds a small scene, then queries
 * it, advances the simulation with Steps, or does both; what happened is read from positions and
 * from the callbacks counted by a ContactLog. Queries are expected to see new objects and newly
 * set layers without a step in between, while collisions and trigger events arrive as steps run.
 * Gravity, the trigger default and the layer matrix are set through static calls, so they apply to
 * the whole scene rather than to one object.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {
class QueryAndLayerTest : public PhysicsFixture {};
}  // namespace

// The cases set the per-call trigger mode against the global switch: Ignore and Collide must win
// over an opposite global setting, and UseGlobal must follow it both ways.
TEST_F(QueryAndLayerTest, RayIgnoringTriggersPassesThroughOne) {
    GameObject* zone = Box("Zone", {0, 0, 2}, {2, 2, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* wall = Box("Wall", {0, 0, 6}, {2, 2, 1});
    struct Case {
        QueryTriggerInteraction mode;
        bool globalHitsTriggers;
        const char* expected;
        float distance;
    };
    // Boxes are centred on their position, so the near face lies half the depth before it: the
    // zone answers at 2 - 0.5 = 1.5 and the wall at 6 - 0.5 = 5.5.
    const Case cases[] = {
        {QueryTriggerInteraction::Ignore, true, "Wall", 5.5f},
        {QueryTriggerInteraction::Collide, false, "Zone", 1.5f},
        {QueryTriggerInteraction::UseGlobal, true, "Zone", 1.5f},
        {QueryTriggerInteraction::UseGlobal, false, "Wall", 5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.mode) + (c.globalHitsTriggers ? " global on" : " global off"));
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, Physics::AllLayers, c.mode));
        EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin with a unit direction along z, so the hit point's z equals
        // the distance, and the face it meets looks back at it with normal z = -1.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.transform, hit.collider->transform());
    }
    // The last case left the switch off. RaycastAll is given Collide explicitly and must list both
    // boxes, nearest first: a trigger does not end the ray.
    Physics::SetQueriesHitTriggers(true);
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject(), zone);
    EXPECT_EQ(all[1].collider->gameObject(), wall);
    // Too short to reach either.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 1.0f));
}

// Each row puts the target on one layer and expects the ray, the sphere cast and the overlap check
// to agree on whether the mask admits it.
TEST_F(QueryAndLayerTest, MasksSelectLayersAndLayer31NeverMatches) {
    struct Case {
        int layer;
        int32_t mask;
        bool hit;
    };
    const int ragdoll = Layers::NameToLayer("CharacterRagdoll");
    ASSERT_GE(ragdoll, 8);
    // Shifting an unsigned 1 sets bit 31 without overflowing a signed int. Even that mask, which
    // names layer 31 and nothing else, must find nothing, while layer 30 still matches under
    // AllLayers.
    const Case cases[] = {
        {0, Physics::DefaultRaycastLayers, true},
        {2, Physics::DefaultRaycastLayers, false},  // "Ignore Raycast"
        {ragdoll, Layers::GetMask({"CharacterRagdoll"}), true},
        {ragdoll, Layers::GetMask({"Default"}), false},
        {31, Physics::AllLayers, false},
        {31, static_cast<int32_t>(1u << 31), false},
        {30, Physics::AllLayers, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        GameObject* target = Sphere("Target", {0, 0, 3}, 0.5f, false);
        target->SetLayer(c.layer);
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, nullptr, 10, c.mask), c.hit);
        EXPECT_EQ(Physics::SphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, nullptr, 10, c.mask), c.hit);
        // The check sphere spans z from 2.2 to 3.2 and the target from 2.5 to 3.5, so they overlap
        // and the mask alone decides the answer.
        EXPECT_EQ(Physics::CheckSphere({0, 0, 2.7f}, 0.5f, c.mask), c.hit);
        // The targets share one position, so one left behind would answer for the next case: the
        // layer 0 sphere would be hit in the row that expects DefaultRaycastLayers to miss.
        DestroyImmediate(target);
    }
}

TEST_F(QueryAndLayerTest, OverlapsAndCastsFindWhatIsThere) {
    GameObject* a = Sphere("A", {0, 0, 0}, 0.5f, false);
    GameObject* b = Box("B", {3, 0, 0}, {1, 1, 1});
    Sphere("Far", {10, 0, 0}, 0.5f, false);
    // The sphere covers x from 0.3 to 2.7, reaching into A, which ends at 0.5, and B, which starts
    // at 2.5. Both surfaces are 1.0 from its centre, so distance cannot order them; A, created
    // first, is expected first.
    auto found = Physics::OverlapSphere({1.5f, 0, 0}, 1.2f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject(), a);
    EXPECT_EQ(found[1]->gameObject(), b);
    // This small box lies wholly inside B, so being contained counts as an overlap even though no
    // surfaces cross.
    auto boxed = Physics::OverlapBox({3, 0, 0}, {0.1f, 0.1f, 0.1f});
    ASSERT_EQ(boxed.size(), 1u);
    EXPECT_EQ(boxed[0]->gameObject(), b);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({-5, 0, 0}, 0.25f, {1, 0, 0}, &hit, 20));
    EXPECT_EQ(hit.collider->gameObject(), a);
    // The distance is how far the moving sphere's centre travels: it stops at x = -0.75, 4.25 from
    // the start. The hit point is on A's surface instead, at x = -0.5.
    EXPECT_NEAR(hit.distance, 5 - 0.5f - 0.25f, 0.01f);
    EXPECT_NEAR(hit.point.x, -0.5f, 0.01f);
    // Bounds and closest points follow the transform.
    Bounds bb = b->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(bb.min().x, 2.5f, 1e-4f);
    EXPECT_NEAR(bb.max().y, 0.5f, 1e-4f);
    Vector3 closest = a->GetComponent<SphereCollider>()->ClosestPoint({2, 0, 0});
    EXPECT_NEAR(closest.x, 0.5f, 1e-3f);
    // A point already inside the collider comes back unchanged instead of being pushed out to the
    // surface.
    EXPECT_EQ(a->GetComponent<SphereCollider>()->ClosestPoint({0.1f, 0, 0}), Vector3(0.1f, 0, 0));
}

TEST_F(QueryAndLayerTest, TheLayerMatrixDecidesWhatCollides) {
    const int ragdoll = Layers::NameToLayer("CharacterRagdoll");
    const int character = Layers::NameToLayer("Character");
    ASSERT_FALSE(Layers::CanCollide(ragdoll, character));  // as data/config/layers.json says
    struct Case {
        int ground, ball;
        bool stops;
    };
    const Case cases[] = {
        {character, ragdoll, false},
        {ragdoll, ragdoll, true},
        {0, ragdoll, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ground) + " vs " + std::to_string(c.ball));
        // Clears the previous case's scene; the fixed step is then set again before anything is
        // simulated.
        Engine::Reset();
        Time::SetFixedDeltaTime(kStep);
        GameObject* ground = Ground();
        ground->SetLayer(c.ground);
        GameObject* ball = Sphere("Ball", {0, 1, 0}, 0.5f);
        ball->SetLayer(c.ball);
        auto* log = ball->AddComponent<ContactLog>();
        Steps(50);
        // A stopped ball rests with its centre near 0.5. Unstopped, 50 steps of 0.02 s drop it by
        // about 4.9, far below the 0.4 that separates the outcomes.
        EXPECT_EQ(ball->transform()->position().y > 0.4f, c.stops);
        EXPECT_EQ(log->Count("CollisionEnter"), c.stops ? 1 : 0);
    }
    // Changing an object's layer at run time takes effect at the next step.
    GameObject* ball = GameObject::Find("Ball");
    // Reuses the last case's pair, which is resting in contact. The layers are the first case's
    // with ball and ground swapped, so the matrix has to answer the same in either order.
    ball->SetLayer(character);
    GameObject::Find("Ground")->SetLayer(ragdoll);
    Steps(40);
    EXPECT_LT(ball->transform()->position().y, 0.0f);
}

TEST_F(QueryAndLayerTest, ChangingTheMatrixFiltersThePairsThatExist) {
    const int water = Layers::NameToLayer("Water");
    ASSERT_TRUE(Layers::CanCollide(0, water));
    Ground();
    GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    ball->SetLayer(water);
    auto* log = ball->AddComponent<ContactLog>();
    Steps(150);  // long enough at rest to fall asleep on the ground
    EXPECT_GT(ball->transform()->position().y, 0.45f);
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    // The ball is asleep here, so the change must also wake it; a body left sleeping would keep
    // its height and never report the exit.
    Layers::SetIgnoreCollision(0, water, true);
    Steps(30);
    EXPECT_LT(ball->transform()->position().y, 0.0f) << "the pair that held it is gone";
    EXPECT_EQ(log->Count("CollisionExit"), 1);
}

TEST_F(QueryAndLayerTest, TriggerEnterAndExitOncePerCrossing) {
    Physics::SetGravity(Vector3::zero());
    GameObject* gate = Box("Gate", {0, 0, 0}, {1, 4, 4});
    gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    GameObject* ball = Sphere("Ball", {-3, 0, 0}, 0.25f);
    auto* rb = ball->GetComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    // At speed 5 for 1.2 s the ball covers 6 units, from x = -3 to 3 and then back. It overlaps
    // the gate while its centre is within 0.5 + 0.25 = 0.75 of the middle, so each pass goes fully
    // in and fully out.
    for (int crossing = 1; crossing <= 2; ++crossing) {
        rb->SetVelocity({crossing == 1 ? 5.0f : -5.0f, 0, 0});
        Steps(60);
        SCOPED_TRACE(crossing);
        EXPECT_EQ(gateLog->Count("TriggerEnter"), crossing);
        EXPECT_EQ(gateLog->Count("TriggerExit"), crossing);
        EXPECT_EQ(ballLog->Count("TriggerEnter"), crossing);
        EXPECT_EQ(ballLog->Count("TriggerExit"), crossing);
    }
    EXPECT_GT(gateLog->Count("TriggerStay"), 4);
    EXPECT_EQ(gateLog->Count("CollisionEnter"), 0);
    EXPECT_NEAR(rb->velocity().x, -5.0f, 1e-4f);  // a trigger pushes nothing
    // A disabled listener hears nothing; a disabled trigger drops its pair without an exit.
    gateLog->SetEnabled(false);
    rb->SetVelocity({5, 0, 0});
    // Thirty steps cover 3 units and leave the ball in the middle of the gate, entered but not yet
    // out.
    Steps(30);
    EXPECT_EQ(gateLog->Count("TriggerEnter"), 2);
    EXPECT_EQ(ballLog->Count("TriggerEnter"), 3);
    gate->GetComponent<BoxCollider>()->SetEnabled(false);
    // Five more steps bring the ball only to x = 0.5, still within the gate's 0.75 reach, so a
    // third exit could come from nothing but the disabling.
    Steps(5);
    EXPECT_EQ(ballLog->Count("TriggerExit"), 2);
}

// A single cast answers with the first of all the hits a cast for every hit finds, whatever the mask
// and the triggers; two colliders met at once go to the older; a body whose layer changed since the
// last step is judged by its layer now.
TEST_F(QueryAndLayerTest, SingleCastsAnswerTheFirstOfAllHits) {
    const int ragdoll = Layers::NameToLayer("CharacterRagdoll");
    ASSERT_GE(ragdoll, 8);
    Box("Zone", {0, 0, 2}, {2, 2, 1})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* body = Sphere("Body", {0, 0, 4}, 0.5f, true);
    body->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* wall = Box("Wall", {0, 0, 8}, {2, 2, 1});
    Box("Twin", {0, 0, 8}, {2, 2, 1});
    // The step runs while the body is still on its first layer, and no step follows the change
    // below. A stale layer would make the Default case answer Body instead of Wall.
    Steps(1);
    body->SetLayer(ragdoll);
    struct Case {
        int32_t mask;
        QueryTriggerInteraction triggers;
        const char* first;
    };
    const Case cases[] = {
        {Physics::AllLayers, QueryTriggerInteraction::Collide, "Zone"},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, "Body"},
        {Layers::GetMask({"Default"}), QueryTriggerInteraction::Ignore, "Wall"},
        {Layers::GetMask({"CharacterRagdoll"}), QueryTriggerInteraction::Collide, "Body"},
        {Layers::GetMask({"Water"}), QueryTriggerInteraction::Collide, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " " + EnumToString(c.triggers));
        // Radius 0 stands for a plain ray, so both kinds of cast go through the same checks.
        for (float radius : {0.0f, 0.3f}) {
            SCOPED_TRACE(radius);
            std::vector<RaycastHit> all = radius > 0
                ? Physics::SphereCastAll({0, 0, 0}, radius, {0, 0, 1}, 20, c.mask, c.triggers)
                : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20, c.mask, c.triggers);
            RaycastHit hit;
            bool found = radius > 0 ? Physics::SphereCast({0, 0, 0}, radius, {0, 0, 1}, &hit, 20, c.mask, c.triggers)
                                    : Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 20, c.mask, c.triggers);
            ASSERT_EQ(found, c.first != nullptr);
            if (!found) {
                EXPECT_TRUE(all.empty());
                // With no hit there is no collider to read and no front element in the list, so
                // the comparisons below must be skipped.
                continue;
            }
            ASSERT_FALSE(all.empty());
            EXPECT_EQ(hit.collider->gameObject()->name(), c.first);
            EXPECT_EQ(hit.collider, all.front().collider);
            EXPECT_FLOAT_EQ(hit.distance, all.front().distance);
            EXPECT_EQ(hit.point, all.front().point);
        }
    }
    // The wall and its twin are met at the same distance: the older one answers.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, &hit, 20, Layers::GetMask({"Default"}), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject(), wall);
}
