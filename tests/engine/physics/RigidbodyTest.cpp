#include <gtest/gtest.h>

#include <stdexcept>

#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {
class RigidbodyTest : public PhysicsFixture {};
}  // namespace

// Throws from its contact callbacks.
class ThrowsOnContact : public Component {
public:
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("bad landing"); }
    void OnCollisionStay(const Collision&) override { throw std::runtime_error("bad landing"); }
};

// A contact callback that throws is logged with its component and object, and the components after it
// still get theirs.
TEST_F(RigidbodyTest, AThrowingContactCallbackIsLoggedAndTheOthersStillRun) {
    Ground();
    GameObject* ball = Sphere("Ball", {0, 0.6f, 0}, 0.5f);
    ball->AddComponent<ThrowsOnContact>();
    auto* log = ball->AddComponent<ContactLog>();
    LogCapture errors;
    Steps(20);
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_GT(log->Count("CollisionStay"), 10);
    EXPECT_EQ(errors.Count("Exception in ThrowsOnContact.OnCollisionEnter on 'Ball': bad landing", LogLevel::Error), 1);
    EXPECT_EQ(errors.Count("Exception in ThrowsOnContact.OnCollisionStay on 'Ball': bad landing", LogLevel::Error),
              log->Count("CollisionStay"));
}

// Game classes built on the engine's physics components, answering contacts themselves.
class CountingSphere : public SphereCollider {
public:
    int enters = 0, stays = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionStay(const Collision&) override { ++stays; }
};
class CountingBody : public Rigidbody {
public:
    int enters = 0, stays = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
    void OnCollisionStay(const Collision&) override { ++stays; }
};
class CountingTrigger : public BoxCollider {
public:
    int enters = 0, stays = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerStay(Collider*) override { ++stays; }
};

// The engine's own physics components are not called with contacts they ignore; a class derived from
// one of them is, like any other component.
TEST_F(RigidbodyTest, ClassesDerivedFromPhysicsComponentsGetTheirContacts) {
    Ground();
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({0, 0.6f, 0});
    auto* sphere = a->AddComponent<CountingSphere>();
    sphere->SetRadius(0.5f);
    a->AddComponent<Rigidbody>();
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition({3, 0.6f, 0});
    b->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = b->AddComponent<CountingBody>();
    GameObject* zone = Box("Zone", {3, 0.5f, 0}, {2, 2, 2});
    auto* trigger = zone->GetComponent<BoxCollider>();
    trigger->SetEnabled(false);
    auto* counting = zone->AddComponent<CountingTrigger>();
    counting->SetSize({2, 2, 2});
    counting->SetIsTrigger(true);
    Steps(20);
    struct Case {
        const char* what;
        int enters, stays;
    } cases[] = {{"collider", sphere->enters, sphere->stays},
                 {"body", body->enters, body->stays},
                 {"trigger", counting->enters, counting->stays}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.enters, 1);
        EXPECT_GT(c.stays, 10);
    }
}

// Pairs in contact where nobody listens are not delivered to; a listener added to either side while
// they touch (on the collider's object or its body's) hears the very next step, with the contact.
TEST_F(RigidbodyTest, AListenerAddedWhileTouchingHearsTheNextStep) {
    GameObject* ground = Ground();
    GameObject* ball = Sphere("Ball", {0, 0.6f, 0}, 0.5f);
    Steps(20);  // resting on the ground, nobody listening
    auto* onBall = ball->AddComponent<ContactLog>();
    Steps(1);
    EXPECT_EQ(onBall->Count("CollisionEnter"), 0) << "it was touching already";
    EXPECT_EQ(onBall->Count("CollisionStay"), 1);
    ASSERT_FALSE(onBall->entries.empty());
    EXPECT_GE(onBall->entries.back().contacts, 1);
    auto* onGround = ground->AddComponent<ContactLog>();
    Steps(2);
    EXPECT_EQ(onGround->Count("CollisionStay"), 2);
    EXPECT_EQ(onBall->Count("CollisionStay"), 3);
    DestroyImmediate(onBall);
    Steps(2);
    EXPECT_EQ(onGround->Count("CollisionStay"), 4);
}

TEST_F(RigidbodyTest, FallsAsGravitySaysUntilItLands) {
    Ground();
    GameObject* ball = Sphere("Ball", {0, 40, 0}, 0.5f);
    auto* log = ball->AddComponent<ContactLog>();
    auto* rb = ball->GetComponent<Rigidbody>();
    const float g = 9.81f;
    // The step integrates velocity first, so the position runs g·t·dt/2 ahead of the exact fall: within
    // 1% of the distance once more than a hundred steps have run.
    for (int i = 0; i < 5; ++i) {
        Steps(25);
        float t = PhysicsWorld::Get().stepCount() * kStep;
        SCOPED_TRACE(t);
        EXPECT_NEAR(rb->velocity().y, -g * t, g * t * 0.001f);
        float fallen = 40.0f - ball->transform()->position().y;
        if (t > 100.5f * kStep) {
            EXPECT_NEAR(fallen, 0.5f * g * t * t, 0.01f * 0.5f * g * t * t);
        }
    }
    EXPECT_EQ(log->Count("CollisionEnter"), 0);
    Steps(50);
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

// The surfaces' materials decide the bounce and the slide on every kind of ground, a triangle mesh
// (contacts there are with single triangles of it) as much as a box.
TEST_F(RigidbodyTest, MaterialsBounceAndSlideOnBoxAndMeshGround) {
    PhysicMaterial bouncy, slippery, grippy;
    bouncy.bounciness = 0.9f;
    bouncy.bounceCombine = PhysicMaterialCombine::Maximum;
    slippery.dynamicFriction = slippery.staticFriction = 0;
    slippery.frictionCombine = PhysicMaterialCombine::Minimum;
    grippy.dynamicFriction = grippy.staticFriction = 1;
    grippy.frictionCombine = PhysicMaterialCombine::Maximum;
    struct Case {
        const char* ground;
        PhysicMaterial* material;
        float minBounce, maxBounce;  // highest point after the first contact
        float minSlide, maxSlide;    // how far a pushed box goes in a second
    } cases[] = {
        {"box", &bouncy, 1.0f, 2.0f, -1, 100},
        {"mesh", &bouncy, 1.0f, 2.0f, -1, 100},
        {"box", &slippery, -1, 0.6f, 4.5f, 5.5f},
        {"mesh", &slippery, -1, 0.6f, 4.5f, 5.5f},
        {"box", &grippy, -1, 0.6f, 0, 1.5f},
        {"mesh", &grippy, -1, 0.6f, 0, 1.5f},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        SCOPED_TRACE(std::string(c.ground) + (c.material == &bouncy ? " bouncy" : c.material == &slippery ? " slippery" : " grippy"));
        GameObject* ground = GameObject::Create("Ground");
        if (std::string(c.ground) == "box") {
            ground->transform()->SetPosition({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        } else {
            ground->AddComponent<MeshCollider>()->SetMesh({{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}},
                                                          {0, 1, 2, 0, 2, 3});
        }
        ground->GetComponent<Collider>()->SetSharedMaterial(c.material);
        GameObject* ball = Sphere("Ball", {-5, 2.5f, 0}, 0.5f);
        GameObject* crate = Box("Crate", {5, 0.5f, 0}, {1, 1, 1}, true);
        // Kept from tipping: a box on single triangles gets fewer contact points than on a box.
        crate->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
        Steps(5);
        crate->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
        float highest = 0, fallenTo = 10;
        for (int i = 0; i < 50; ++i) {
            Steps(1);
            float y = ball->transform()->position().y - 0.5f;
            if (y < fallenTo) fallenTo = y;
            if (fallenTo < 0.05f && y > highest) highest = y;
        }
        float slid = crate->transform()->position().z;
        if (c.minBounce >= 0) {
            EXPECT_GT(highest, c.minBounce);
        }
        EXPECT_LT(highest, c.maxBounce);
        EXPECT_GE(slid, c.minSlide);
        EXPECT_LE(slid, c.maxSlide);
    }
}

TEST_F(RigidbodyTest, LandingReportsOneEnterWithTheImpulseThatStoppedIt) {
    GameObject* ground = Ground();
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetMass(2.0f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* groundLog = ground->AddComponent<ContactLog>();
    // Step until the enter arrives, keeping the velocity before that step.
    float before = 0, after = 0;
    for (int i = 0; i < 200 && ballLog->Count("CollisionEnter") == 0; ++i) {
        before = rb->velocity().y;
        Steps(1);
        after = rb->velocity().y;
    }
    ASSERT_EQ(ballLog->Count("CollisionEnter"), 1);
    const auto* enter = ballLog->First("CollisionEnter");
    EXPECT_EQ(enter->other, "Ground");
    EXPECT_GE(enter->contacts, 1);
    // The contact's impulse is what changed the velocity beyond gravity's share of the step.
    float expected = 2.0f * (after - before + 9.81f * kStep);
    EXPECT_GT(expected, 2.0f * 3.0f);  // it really was stopped from a fall of about 6 m/s
    EXPECT_NEAR(enter->impulse.y, expected, 0.05f * expected);
    EXPECT_NEAR(enter->relativeVelocity.y, -before, 0.05f * -before);
    // The ground hears of it too, with the impulse it gave (the opposite of the ball's).
    ASSERT_EQ(groundLog->Count("CollisionEnter"), 1);
    EXPECT_NEAR(groundLog->First("CollisionEnter")->impulse.y, -enter->impulse.y, 1e-4f);
    // Resting on the ground: stays every step, no second enter, no exit.
    Steps(50);
    EXPECT_EQ(ballLog->Count("CollisionEnter"), 1);
    EXPECT_EQ(ballLog->Count("CollisionExit"), 0);
    EXPECT_GE(ballLog->Count("CollisionStay"), 40);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, DetectionOffFallsThroughAndRaisesNothing) {
    GameObject* ground = Ground();
    GameObject* trigger = Box("Zone", {0, 1, 0}, {4, 1, 4});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* ball = Sphere("Ball", {0, 3, 0}, 0.5f);
    ball->GetComponent<Rigidbody>()->SetDetectCollisions(false);
    ContactLog* logs[] = {ball->AddComponent<ContactLog>(), ground->AddComponent<ContactLog>(),
                          trigger->AddComponent<ContactLog>()};
    Steps(80);
    EXPECT_LT(ball->transform()->position().y, -5.0f);
    for (ContactLog* log : logs) EXPECT_TRUE(log->entries.empty()) << log->gameObject()->name();
    // Switched back on, the same body is stopped by the ground again.
    ball->transform()->SetPosition({0, 3, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    ball->GetComponent<Rigidbody>()->SetDetectCollisions(true);
    Steps(80);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(ball->GetComponent<ContactLog>()->Count("TriggerEnter"), 1);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByTheirRule) {
    Physics::SetGravity(Vector3::zero());
    struct Case {
        ForceMode mode;
        float expectedDv;  // for an input of 10 on a 2 kg body over one 0.02 s step
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.mode));
        GameObject* go = Sphere("Body", {0, 0, 0}, 0.5f);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetMass(2.0f);
        Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        rb->AddTorque({0, 10, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
        // Torque: the same rule with the inertia in place of the mass (sphere: 0.4 m r²).
        float inertia = 0.4f * 2.0f * 0.25f;
        float dw = c.mode == ForceMode::Force ? 10.0f / inertia * kStep
                   : c.mode == ForceMode::Acceleration ? 10.0f * kStep
                   : c.mode == ForceMode::Impulse ? 10.0f / inertia
                                                  : 10.0f;
        EXPECT_NEAR(rb->angularVelocity().y, std::fmin(dw, rb->maxAngularVelocity()), 1e-3f);
        DestroyImmediate(go);
    }
}

TEST_F(RigidbodyTest, DragFollowsTheEngineRule) {
    Physics::SetGravity(Vector3::zero());
    GameObject* go = Sphere("Body", {0, 0, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetDrag(2.0f);
    rb->SetVelocity({10, 0, 0});
    Steps(10);
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * kStep), 10.0f), 1e-3f);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneBody) {
    Physics::SetGravity(Vector3::zero());
    GameObject* root = GameObject::Create("Dumbbell");
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(2.0f);
    for (float x : {-1.0f, 3.0f}) {
        GameObject* weight = GameObject::Create("Weight");
        weight->transform()->SetParent(root->transform());
        weight->transform()->SetLocalPosition({x, 0, 0});
        weight->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    Steps(1);
    ASSERT_EQ(rb->colliders().size(), 2u);
    for (Collider* c : rb->colliders()) EXPECT_EQ(c->attachedRigidbody(), rb);
    // Equal spheres: the centre of mass sits half way between them.
    EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-4f);
    // A push through the centre of mass moves both weights together without turning.
    rb->AddForceAtPosition({0, 4, 0}, {1, 0, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR(root->transform()->GetChild(1)->position().y, 2.0f * 10 * kStep, 1e-3f);
    // A push at one end turns the whole body.
    rb->AddForceAtPosition({0, 1, 0}, {3, 0, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(std::fabs(rb->angularVelocity().z), 0.1f);
}

TEST_F(RigidbodyTest, StaticColliderMovedByCodePushesARestingBody) {
    Ground();
    GameObject* wall = Box("Wall", {-1.0f, 0.5f, 0}, {1, 1, 1});
    GameObject* crate = Box("Crate", {0.6f, 0.5f, 0}, {1, 1, 1}, true);
    Steps(100);  // settle and fall asleep
    float start = crate->transform()->position().x;
    for (int i = 0; i < 25; ++i) {
        wall->transform()->Translate({0.04f, 0, 0}, Space::World);
        Steps(1);
    }
    // The wall's face ends at x = 0.5; the crate was 0.1 from it and is carried along, clear of it.
    EXPECT_GT(crate->transform()->position().x, start + 0.35f);
    EXPECT_GE(crate->transform()->position().x - wall->transform()->position().x, 0.98f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsMovePositionAndCarriesItsPose) {
    GameObject* go = Box("Platform", {0, 0, 0}, {1, 1, 1}, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Steps(1);
    rb->MovePosition({1, 0, 0});
    EXPECT_NEAR(go->transform()->position().x, 0.0f, 1e-6f);  // reached at the next step
    Steps(1);
    EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 1.0f / kStep, 1e-2f);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, SleepingChildBodyKeepsItsPoseWhileItsParentBodyMoves) {
    Physics::SetGravity(Vector3::zero());
    GameObject* cart = Sphere("Cart", {0, 0, 0}, 0.5f);
    auto* cartBody = cart->GetComponent<Rigidbody>();
    cartBody->SetSleepThreshold(0);  // never sleeps
    GameObject* rider = Sphere("Rider", {0, 0, 3}, 0.5f);
    rider->transform()->SetParent(cart->transform(), true);
    auto* riderBody = rider->GetComponent<Rigidbody>();
    Steps(1);
    riderBody->Sleep();
    cartBody->SetVelocity({2, 0, 0});
    Steps(25);
    EXPECT_NEAR(cart->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_FALSE(cartBody->IsSleeping());
    EXPECT_TRUE(riderBody->IsSleeping()) << "nothing woke it";
    EXPECT_LT(Vector3::Distance(rider->transform()->position(), {0, 0, 3}), 1e-4f) << "not dragged along";
    EXPECT_LT(Vector3::Distance(riderBody->position(), {0, 0, 3}), 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    GameObject* go = Sphere("Ball", {0, 5, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    Steps(20);
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(go->transform()->position().x, 3.0f * 20 * kStep, 1e-3f);
    EXPECT_TRUE(go->transform()->rotation() == Quaternion::identity());
}

namespace {
// A small pile: boxes and spheres dropped on each other, positions after two seconds.
std::vector<Vector3> RunPile() {
    Engine::Reset();
    Time::SetFixedDeltaTime(0.02f);
    GameObject::Create("Ground")->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("B" + std::to_string(i));
        go->transform()->SetPosition({0.3f * (i % 3), 1.0f + i * 0.8f, 0.2f * (i % 2)});
        go->transform()->SetRotation(Quaternion::Euler(10.0f * i, 7.0f * i, 0));
        if (i % 2) go->AddComponent<SphereCollider>()->SetRadius(0.35f);
        else go->AddComponent<BoxCollider>()->SetSize({0.6f, 0.4f, 0.8f});
        go->AddComponent<Rigidbody>();
        bodies.push_back(go);
    }
    Engine::StepFrames(120);
    std::vector<Vector3> out;
    for (GameObject* go : bodies) out.push_back(go->transform()->position());
    return out;
}
}  // namespace

TEST_F(RigidbodyTest, TheSameRunGivesTheSamePositions) {
    std::vector<Vector3> first = RunPile();
    std::vector<Vector3> second = RunPile();
    ASSERT_EQ(first.size(), second.size());
    bool moved = false;
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
        moved = moved || first[i].y < 1.0f + i * 0.8f - 0.5f;
    }
    EXPECT_TRUE(moved);
}
