#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/Cloth.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {
class ClothTest : public PhysicsFixture {
protected:
    Cloth* Net() {
        GameObject* hoop = GameObject::Create("Hoop");
        hoop->transform()->SetPosition({0, 3, 0});
        auto* net = hoop->AddComponent<Cloth>();
        net->BuildTube(0.45f, 0.3f, 0.5f, 12, 6);
        return net;
    }
    static float Lowest(const Cloth* net) {
        float y = 1e9f;
        for (const Vector3& p : net->worldVertices()) y = std::min(y, p.y);
        return y;
    }
};
}  // namespace

TEST_F(ClothTest, NetHangsFromItsPins) {
    Cloth* net = Net();
    // Stretched by hand first: gravity and the edges bring it back to hang under the ring.
    Steps(150);
    const auto& v = net->worldVertices();
    for (int pin : net->pinned()) EXPECT_NEAR(v[pin].y, 3.0f, 1e-5f);
    float lowest = Lowest(net);
    EXPECT_LT(lowest, 2.55f);  // hangs at least its rest depth
    EXPECT_GT(lowest, 2.4f);   // and the edges keep it from stretching much further
    // At rest: two steps apart nothing moves.
    auto before = net->worldVertices();
    Steps(2);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_LT(Vector3::Distance(before[i], net->worldVertices()[i]), 1e-3f);
    // The pins follow the hoop.
    net->transform()->SetPosition({1, 3, 0});
    Steps(1);
    EXPECT_NEAR(net->worldVertices()[net->pinned()[0]].x, 1.0f + 0.45f, 1e-4f);
}

TEST_F(ClothTest, NetGivesWayToTheBallItIsToldAbout) {
    Physics::SetGravity({0, -9.81f, 0});
    Cloth* net = Net();
    Steps(100);
    float restLowest = Lowest(net);
    // Wider than the bottom ring (0.3), narrower than the rim (0.45).
    GameObject* ball = Sphere("Ball", {0, 2.9f, 0}, 0.35f, false);
    // Not listed yet: the net does not feel it.
    ball->transform()->SetPosition({0, 2.6f, 0});
    Steps(5);
    EXPECT_NEAR(Lowest(net), restLowest, 0.01f);
    net->sphereColliders = {{ball->GetComponent<SphereCollider>(), nullptr}};
    // The ball drops through the ring; no particle ends up inside it and the net bulges down.
    const std::vector<Vector3> rest = net->worldVertices();
    float widest = 0, displaced = 0;
    for (int i = 0; i < 30; ++i) {
        ball->transform()->Translate({0, -0.02f, 0}, Space::World);
        Steps(1);
        Vector3 c = ball->transform()->position();
        for (const Vector3& p : net->worldVertices()) {
            EXPECT_GE(Vector3::Distance(p, c), 0.35f - 1e-3f);
            widest = std::max(widest, Vector3(p.x, 0, p.z).magnitude());
        }
        for (size_t k = 0; k < rest.size(); ++k)
            displaced = std::max(displaced, Vector3::Distance(rest[k], net->worldVertices()[k]));
    }
    EXPECT_GE(widest, 0.35f);  // the bottom ring opened to let it through
    EXPECT_GT(displaced, 0.05f);
    EXPECT_LT(ball->transform()->position().y + 0.35f, Lowest(net));  // and it is out below
    // Once the ball is gone the net settles back.
    DestroyImmediate(ball);
    Steps(150);
    EXPECT_NEAR(Lowest(net), restLowest, 0.02f);
}

// A net at rest costs nothing until something can move it: its hoop, the pull on it, or a listed
// sphere coming within reach.
TEST_F(ClothTest, RestingNetSleepsUntilSomethingCanMoveIt) {
    Physics::SetGravity({0, -9.81f, 0});
    Cloth* net = Net();
    GameObject* ball = Sphere("Ball", {0, 8, 0}, 0.35f, false);
    net->sphereColliders = {{ball->GetComponent<SphereCollider>(), nullptr}};
    Steps(300);
    ASSERT_TRUE(net->isSleeping());
    const uint64_t version = net->particleVersion();
    const std::vector<Vector3> resting = net->worldVertices();
    ball->transform()->SetPosition({0, 5, 0});  // listed, but far above
    Steps(10);
    EXPECT_TRUE(net->isSleeping());
    EXPECT_EQ(net->particleVersion(), version);
    EXPECT_EQ(net->worldVertices(), resting);

    struct Wake {
        const char* what;
        std::function<void()> disturb;
    } wakes[] = {
        {"a sphere within reach", [&] { ball->transform()->SetPosition({0, 2.6f, 0}); }},
        {"the hoop moved", [&] { net->transform()->SetPosition({0.5f, 3, 0}); }},
        {"a new pull", [&] { net->externalAcceleration = {20, 0, 0}; }},
    };
    for (const Wake& w : wakes) {
        SCOPED_TRACE(w.what);
        ball->transform()->SetPosition({0, 8, 0});
        Steps(400);
        ASSERT_TRUE(net->isSleeping());
        const std::vector<Vector3> before = net->worldVertices();
        w.disturb();
        Steps(5);
        EXPECT_FALSE(net->isSleeping());
        float moved = 0;
        for (size_t i = 0; i < before.size(); ++i) moved = std::max(moved, Vector3::Distance(before[i], net->worldVertices()[i]));
        EXPECT_GT(moved, 0.01f);
    }
}
