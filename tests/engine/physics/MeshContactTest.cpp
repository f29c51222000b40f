// Contacts against a MeshCollider's triangles, compared with Bullet's own mesh shape over the same
// triangles: the mesh collider hands fewer triangles to the narrow phase, and must find the same
// contacts (and, for triggers, the same overlap).
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace vb;
using namespace vb::test;

namespace {

class MeshContactTest : public PhysicsFixture {};

// A U-shaped chute in long straight stretches that bend down and sideways: its triangles are long and
// slanted, with bounding boxes far larger than themselves.
void Chute(std::vector<Vector3>& vertices, std::vector<int>& triangles) {
    const std::vector<Vector2> profile = {{-1.2f, 0.6f}, {-1.0f, 0.1f}, {-0.6f, 0.0f}, {0.6f, 0.0f}, {1.0f, 0.1f}, {1.2f, 0.6f}};
    const std::vector<Vector3> spine = {{0, 8, 0}, {0.5f, 5.5f, 3}, {1.5f, 3, 7}, {2, 1.8f, 12}, {2, 1.6f, 15}};
    for (const Vector3& s : spine)
        for (const Vector2& p : profile) vertices.push_back(s + Vector3(p.x, p.y, 0));
    const int n = static_cast<int>(profile.size());
    for (int f = 0; f + 1 < static_cast<int>(spine.size()); ++f)
        for (int k = 0; k + 1 < n; ++k) {
            int a = f * n + k, b = a + 1, c = a + n, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
}

// One convex shape against one static mesh, in a world of their own.
struct Pair {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::unique_ptr<btCollisionShape> meshShape;
    std::unique_ptr<btTriangleMesh> plainTriangles;
    btCapsuleShape capsule;
    btCollisionObject mesh, convex;

    Pair(const MeshCollider& collider, bool plain, float radius, float height, bool trigger)
        : capsule(radius, height) {
        if (plain) {
            plainTriangles = std::make_unique<btTriangleMesh>();
            const auto& v = collider.vertices();
            const auto& t = collider.triangles();
            for (size_t i = 0; i + 2 < t.size(); i += 3)
                plainTriangles->addTriangle(ToBt(v[t[i]]), ToBt(v[t[i + 1]]), ToBt(v[t[i + 2]]));
            meshShape = std::make_unique<btBvhTriangleMeshShape>(plainTriangles.get(), true);
        } else {
            meshShape = collider.CreateShape(Vector3::one());
        }
        mesh.setCollisionShape(meshShape.get());
        mesh.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        convex.setCollisionShape(&capsule);
        convex.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(&mesh);
        world.addCollisionObject(&convex);
    }

    // Places the capsule and runs the narrow phase; the manifold's points afterwards.
    std::vector<btManifoldPoint> At(const Vector3& position, const Quaternion& rotation) {
        convex.setWorldTransform(ToBt(position, rotation));
        world.updateAabbs();
        world.performDiscreteCollisionDetection();
        std::vector<btManifoldPoint> points;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) points.push_back(m->getContactPoint(k));
        }
        return points;
    }
};

bool Overlaps(const std::vector<btManifoldPoint>& points) {
    for (const auto& p : points)
        if (p.getDistance() < 0) return true;
    return false;
}

struct Pose {
    const char* what;
    Vector3 position;
    Vector3 euler;
};

// Limbs and a trigger on and about the chute: lying in it, leaning on a wall, crossing a bend,
// hovering within the contact distance, clear of it. Each pose is held for two passes and then moved a
// little, so that points carried from the last pass are in the manifold too.
const std::vector<Pose>& Poses() {
    static const std::vector<Pose> poses = {
        {"lying in the floor", {0.25f, 5.58f, 3.0f}, {90, 0, 0}},
        {"across the floor", {1.5f, 3.05f, 7.2f}, {0, 0, 90}},
        {"against the wall", {-0.45f, 5.9f, 3.1f}, {0, 0, 30}},
        {"across a bend", {1.55f, 3.09f, 7.0f}, {80, 0, 0}},
        {"hovering within reach", {2.0f, 1.895f, 13.0f}, {90, 0, 0}},
        {"clear above", {2.0f, 3.0f, 13.0f}, {90, 0, 0}},
        {"outside the wall", {4.0f, 2.0f, 12.0f}, {0, 0, 0}},
    };
    return poses;
}

// The same points as Bullet's own mesh shape finds, pass after pass, for solid shapes.
TEST_F(MeshContactTest, SolidShapesGetTheContactsOfThePlainMesh) {
    GameObject* go = GameObject::Create("Chute");
    std::vector<Vector3> v;
    std::vector<int> t;
    Chute(v, t);
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetMesh(v, t);
    for (const Pose& pose : Poses()) {
        SCOPED_TRACE(pose.what);
        Pair ours(*collider, false, 0.08f, 0.3f, false), plain(*collider, true, 0.08f, 0.3f, false);
        for (int pass = 0; pass < 3; ++pass) {
            Vector3 at = pose.position + Vector3(0.01f, -0.004f, 0.02f) * static_cast<float>(pass / 2);
            Quaternion q = Quaternion::Euler(pose.euler + Vector3(0, 3, 0) * static_cast<float>(pass / 2));
            std::vector<btManifoldPoint> a = ours.At(at, q), b = plain.At(at, q);
            ASSERT_EQ(a.size(), b.size()) << "pass " << pass;
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].getDistance(), b[i].getDistance());
                EXPECT_EQ(FromBt(a[i].m_positionWorldOnB), FromBt(b[i].m_positionWorldOnB));
                EXPECT_EQ(FromBt(a[i].m_normalWorldOnB), FromBt(b[i].m_normalWorldOnB));
            }
        }
    }
    // The poses cover touching, near and clear.
    Pair probe(*collider, true, 0.08f, 0.3f, false);
    EXPECT_TRUE(Overlaps(probe.At(Poses()[0].position, Quaternion::Euler(Poses()[0].euler))));
    EXPECT_TRUE(probe.At(Poses()[5].position, Quaternion::Euler(Poses()[5].euler)).empty());
}

// A trigger overlaps the chute exactly where a solid shape would touch it, for a limb and for a
// trigger as long as a stretch of the chute.
TEST_F(MeshContactTest, TriggersOverlapWhereThePlainMeshSaysTheyDo) {
    GameObject* go = GameObject::Create("Chute");
    std::vector<Vector3> v;
    std::vector<int> t;
    Chute(v, t);
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetMesh(v, t);
    struct Size {
        float radius, height;
    };
    int overlapping = 0, apart = 0;
    for (Size size : {Size{0.08f, 0.3f}, Size{1.0f, 4.0f}}) {
        for (const Pose& pose : Poses()) {
            SCOPED_TRACE(std::string(pose.what) + " radius " + std::to_string(size.radius));
            Pair ours(*collider, false, size.radius, size.height, true);
            Pair plain(*collider, true, size.radius, size.height, true);
            for (int pass = 0; pass < 3; ++pass) {
                Vector3 at = pose.position + Vector3(0.01f, -0.004f, 0.02f) * static_cast<float>(pass / 2);
                Quaternion q = Quaternion::Euler(pose.euler);
                bool expected = Overlaps(plain.At(at, q));
                EXPECT_EQ(Overlaps(ours.At(at, q)), expected) << "pass " << pass;
                (expected ? overlapping : apart) += 1;
            }
        }
    }
    EXPECT_GT(overlapping, 0);
    EXPECT_GT(apart, 0);
}

// Through the components: a trigger on a kinematic body lying along the chute enters once and stays
// while it lies there, and leaves when it is lifted clear.
TEST_F(MeshContactTest, ATriggerAlongTheChuteEntersStaysAndLeaves) {
    GameObject* chute = GameObject::Create("Chute");
    std::vector<Vector3> v;
    std::vector<int> t;
    Chute(v, t);
    chute->AddComponent<MeshCollider>()->SetMesh(v, t);
    GameObject* sensor = GameObject::Create("Sensor");
    sensor->transform()->SetPositionAndRotation({1.0f, 4.2f, 5.0f}, Quaternion::Euler(60, 0, 0));
    auto* capsule = sensor->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.8f);
    capsule->SetHeight(5.0f);
    capsule->SetDirection(2);
    capsule->SetIsTrigger(true);
    sensor->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* log = sensor->AddComponent<ContactLog>();
    Steps(10);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_GE(log->Count("TriggerStay"), 8);
    EXPECT_EQ(log->Count("TriggerExit"), 0);
    sensor->transform()->SetPosition({1.0f, 20.0f, 5.0f});
    Steps(3);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
}

}  // namespace
