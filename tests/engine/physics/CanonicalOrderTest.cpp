#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicMaterial.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {

// What came and went in the world before the scene under test was set up and started.
enum class History {
    Fresh,           // nothing
    OthersBefore,    // jointed bodies made before the scene and removed after it was made
    OthersBetween,   // jointed bodies made among the scene's own and removed before it starts
    OthersKept,      // loose boxes made before the scene that stay, lying on its ground away from it
                     // (another level's objects)
};

// A chain of jointed capsules dropped, tilted, onto a bouncy pad beside the ground: the bounce and the
// swinging links are chaotic, so a change in the order Bullet works in shows in the poses within a
// couple of seconds.
class CanonicalOrderTest : public PhysicsFixture {
protected:
    static constexpr int kLinks = 6;

    struct Scene {
        std::vector<Rigidbody*> links;
        std::vector<GameObject*> others;
    };

    GameObject* Other(const std::string& name, const Vector3& at, Rigidbody* parent) {
        GameObject* go = Box(name, at, {0.3f, 0.3f, 0.3f}, true);
        auto* j = go->AddComponent<ConfigurableJoint>();
        j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
        j->SetConnectedBody(parent);
        return go;
    }

    Rigidbody* Link(int i, Rigidbody* parent) {
        GameObject* go = GameObject::Create("Link" + std::to_string(i));
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetHeight(0.6f);
        capsule->SetRadius(0.08f);
        capsule->SetCenter({0.3f, 0, 0});
        auto* body = go->AddComponent<Rigidbody>();
        if (parent) {
            auto* j = go->AddComponent<ConfigurableJoint>();
            j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
            j->SetConnectedBody(parent);
        }
        return body;
    }

    // Where link i starts, and how it starts moving.
    static void Place(Rigidbody* link, int i) {
        Quaternion tilt = Quaternion::Euler(10, 0, -25);
        link->transform()->SetPositionAndRotation(Vector3(0.2f, 2.5f, 0.1f) + tilt * Vector3(0.6f * i, 0, 0), tilt);
        link->SetVelocity({0.4f, -1.0f, 0.2f});
        link->SetAngularVelocity({0.3f, -0.2f, 1.5f});
    }

    // The bits of every link's pose after the scene, set up after `history`, ran from its start.
    // Without `orderedPairs`, the world meets its overlapping pairs in the pair cache's own order.
    std::vector<float> Run(History history, bool canonical, bool orderedPairs = true) {
        Engine::Reset();
        Time::SetFixedDeltaTime(kStep);
        static PhysicMaterial bouncy;
        bouncy.bounciness = 0.9f;
        bouncy.bounceCombine = PhysicMaterialCombine::Maximum;

        Scene s;
        if (history == History::OthersBefore) {
            Rigidbody* parent = nullptr;
            for (int i = 0; i < 4; ++i) {
                s.others.push_back(Other("Before" + std::to_string(i), {8.0f + i, 1, 0}, parent));
                parent = s.others.back()->GetComponent<Rigidbody>();
            }
            Steps(3);
        }
        if (history == History::OthersKept)
            for (int i = 0; i < 5; ++i) Box("Kept" + std::to_string(i), {-9.0f + 1.2f * i, 0.6f + 0.4f * i, -6.0f}, {0.5f, 0.5f, 0.5f}, true);
        Ground();
        Box("Pad", {1.0f, 0.05f, 0}, {1.5f, 0.1f, 1.5f})->GetComponent<BoxCollider>()->SetSharedMaterial(&bouncy);
        Rigidbody* parent = nullptr;
        for (int i = 0; i < kLinks; ++i) {
            s.links.push_back(Link(i, parent));
            parent = s.links.back();
            Place(parent, i);
            if (history == History::OthersBetween && i % 2 == 0)
                s.others.push_back(Other("Between" + std::to_string(i), {-8.0f - i, 1, 0}, nullptr));
        }
        Steps(2);
        for (GameObject* o : s.others) Destroy(o);
        Steps(2);
        // The scene's start: the chain is put back where it starts, as a level's reset puts its figure.
        for (int i = 0; i < kLinks; ++i) Place(s.links[i], i);
        PhysicsWorld::Get().Sync();
        if (canonical) PhysicsWorld::Get().RestoreCanonicalOrder();
        PhysicsWorld::Get().bulletWorld()->getDispatchInfo().m_deterministicOverlappingPairs = orderedPairs;
        Steps(150);

        std::vector<float> bits;
        for (Rigidbody* link : s.links) {
            Vector3 p = link->transform()->position();
            Quaternion r = link->transform()->rotation();
            for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w}) bits.push_back(v);
        }
        return bits;
    }
};

bool BitIdentical(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST_F(CanonicalOrderTest, AfterTheCanonicalOrderTheWorldForgetsWhatCameAndWentBefore) {
    const std::vector<float> fresh = Run(History::Fresh, true);
    // The chain has fallen and come to the ground (its links are no longer where they started).
    ASSERT_EQ(fresh.size(), static_cast<size_t>(kLinks * 7));
    EXPECT_LT(fresh[1], 1.0f);
    for (History h : {History::OthersBefore, History::OthersBetween, History::OthersKept}) {
        SCOPED_TRACE(static_cast<int>(h));
        EXPECT_TRUE(BitIdentical(Run(h, true), fresh));
    }
}

// Objects that stay in the world away from the scene (boxes lying on its ground) change the order in
// which the pair cache holds the scene's own pairs: met in that order, they change the result, so the
// test above catches a world that does not meet its pairs in their objects' order.
TEST_F(CanonicalOrderTest, WithoutOrderedPairsObjectsElsewhereShow) {
    const std::vector<float> fresh = Run(History::Fresh, true, false);
    EXPECT_FALSE(BitIdentical(Run(History::OthersKept, true, false), fresh));
}

// The scene is chaotic enough to show the order: without the canonical order, what came before
// changes the result (so the test above would catch an order that is not canonical).
TEST_F(CanonicalOrderTest, WithoutTheCanonicalOrderTheHistoryShows) {
    const std::vector<float> fresh = Run(History::Fresh, false);
    EXPECT_FALSE(BitIdentical(Run(History::OthersBefore, false), fresh));
    EXPECT_FALSE(BitIdentical(Run(History::OthersBetween, false), fresh));
}

// A body's shapes sit where its hierarchy puts them, wherever the body is when it is built: its centre
// of mass and inertia come out the same to the bit at the origin and far from it.
TEST_F(CanonicalOrderTest, ABodyBuiltAnywhereHasTheSameShapesToTheBit) {
    struct Built {
        Vector3 com, inertia;
        Quaternion inertiaRotation;
    };
    auto build = [&](const Vector3& at, const Quaternion& turn) {
        Engine::Reset();
        GameObject* go = GameObject::Create("Shin");
        go->transform()->SetPositionAndRotation(at, turn);
        go->AddComponent<CapsuleCollider>()->SetHeight(0.45f);
        GameObject* foot = GameObject::Create("Foot");
        foot->transform()->SetParent(go->transform(), false);
        foot->transform()->SetLocalPositionAndRotation({0.013f, -0.27f, 0.061f}, Quaternion::Euler(12, -7, 3));
        foot->AddComponent<BoxCollider>()->SetSize({0.1f, 0.06f, 0.23f});
        auto* body = go->AddComponent<Rigidbody>();
        PhysicsWorld::Get().Sync();
        return Built{body->centerOfMass(), body->inertiaTensor(), body->inertiaTensorRotation()};
    };
    const Built home = build(Vector3::zero(), Quaternion::identity());
    struct Place {
        Vector3 at;
        Vector3 euler;
    };
    for (const Place& p : {Place{{59.8f, 2.1f, 0.31f}, {0, 0, 0}}, Place{{-1234.567f, 89.1f, 4321.9f}, {33, -71, 12}},
                           Place{{0.1f, 0.2f, 0.3f}, {0, 90, 0}}}) {
        SCOPED_TRACE(p.at.x);
        const Built there = build(p.at, Quaternion::Euler(p.euler));
        for (float v : {there.com.x - home.com.x, there.com.y - home.com.y, there.com.z - home.com.z,
                        there.inertia.x - home.inertia.x, there.inertia.y - home.inertia.y,
                        there.inertia.z - home.inertia.z})
            EXPECT_EQ(v, 0.0f);
        const Quaternion& a = there.inertiaRotation;
        const Quaternion& b = home.inertiaRotation;
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
    }
}

// A kinematic body carried across the world by its transform before an attempt (a figure put at the
// next level's start) starts the attempt at rest there, instead of taking the jump as its speed over
// the first step; moves made during the attempt still give it their speed.
TEST_F(CanonicalOrderTest, AKinematicBodyStartsTheAttemptAtRestWhereItWasPut) {
    Engine::Reset();
    Time::SetFixedDeltaTime(kStep);
    GameObject* carrier = GameObject::Create("Carrier");
    GameObject* box = Box("Sphere", {0, 1, 0}, {0.3f, 0.3f, 0.3f}, true);
    box->transform()->SetParent(carrier->transform(), true);
    auto* body = box->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Steps(2);
    carrier->transform()->SetPosition({120, 0, 0});
    PhysicsWorld::Get().RestoreCanonicalOrderBeforeNextStep();
    Steps(1);
    EXPECT_EQ(body->transform()->position().x, 120.0f);
    EXPECT_EQ(body->velocity().x, 0.0f);
    EXPECT_EQ(body->velocity().y, 0.0f);
    body->MovePosition({121, 1, 0});
    Steps(1);
    EXPECT_NEAR(body->velocity().x, 1.0f / kStep, 0.01f);
}

}  // namespace
