/*
 * Checks cutting by a plane at two levels: MeshSlicer on a bare cube mesh, then ObjectSlicer on a
 * scene object with renderer, collider and body. The mesh tests lean on two helpers, one measuring
 * signed volume and one proving the surface closed; the volume means little for an open surface,
 * so both are applied to each half. The object tests build a crate, slice it under a fresh id and
 * read the outcome through a callback. In both parts the negative half lies behind the plane's
 * normal and the positive half in front.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slice/MeshSlicer.h"
#include "engine/slice/ObjectSlicer.h"
#include "tests/support/EngineFixture.h"

namespace vb {
namespace {

// Signed volume by the divergence theorem over every submesh: positive when the faces point out.
double SignedVolume(const Mesh& mesh) {
    const auto& v = mesh.vertices();
    std::vector<int> tris = mesh.triangles();
    // Each triangle spans a tetrahedron with the origin, its signed volume being the triple
    // product over six. The parts outside the body cancel only when the surface is closed.
    double sum = 0;
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        sum += Vector3::Dot(v[tris[t]], Vector3::Cross(v[tris[t + 1]], v[tris[t + 2]])) / 6.0;
    return sum;
}

// Whether the surface is closed and consistently wound: with vertices merged by position, every directed
// edge appears once and its reverse once.
bool ClosedAndConsistent(const Mesh& mesh, std::string& why) {
    const auto& v = mesh.vertices();
    std::vector<int> id(v.size());
    std::vector<Vector3> unique;
    for (size_t i = 0; i < v.size(); ++i) {
        // Finds the first kept position within 1e-5 of this vertex. Corners stored more than once
        // thereby share one id; with raw indices the edge between their faces would look open. The
        // linear search suits small meshes only.
        size_t k = 0;
        while (k < unique.size() && Vector3::Distance(unique[k], v[i]) > 1e-5f) ++k;
        if (k == unique.size()) unique.push_back(v[i]);
        id[i] = static_cast<int>(k);
    }
    std::map<std::pair<int, int>, int> edges;
    std::vector<int> tris = mesh.triangles();
    for (size_t t = 0; t + 2 < tris.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            int a = id[tris[t + e]], b = id[tris[t + (e + 1) % 3]];
            if (a == b) continue;  // a sliver with two merged corners has no edge there
            ++edges[{a, b}];
        }
    for (auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        // Neighbouring triangles run along a shared edge in opposite directions. A hole leaves 3-7
        // without 7-3, and a face wound backwards makes 3-7 count 2.
        if (count != 1 || back == edges.end() || back->second != 1) {
            why = "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " used " +
                  std::to_string(count) + " times, reversed " +
                  std::to_string(back == edges.end() ? 0 : back->second);
            return false;
        }
    }
    return true;
}

TEST(MeshSlicerTest, CubeCutInTwoGivesClosedHalvesThatMakeUpTheCube) {
    auto cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    ASSERT_NEAR(SignedVolume(*cube), 1.0, 1e-5) << "the unit cube, faces pointing out";
    struct Row {
        const char* name;
        Vector3 normal;
        Vector3 point;
        double negativeVolume;  // < 0: not known in closed form
    };
    // The cube spans -0.5 to 0.5, so a cut at x = 0.2 leaves 0.7 behind it. With the normal along
    // -y the negative side is what lies above y = -0.3, 0.8 high. The corner cut is the plane x +
    // y + z = 0.9: it takes off a tetrahedron with legs of 0.6 and volume 0.036, leaving 0.964.
    const Row rows[] = {
        {"through the centre along x", {1, 0, 0}, {0, 0, 0}, 0.5},
        {"off centre", {1, 0, 0}, {0.2f, 0, 0}, 0.7},
        {"flipped, off centre in y", {0, -1, 0}, {0, -0.3f, 0}, 0.8},
        {"diagonal through two edges", {1, 1, 0}, {0, 0, 0}, 0.5},
        {"corner cut", {1, 1, 1}, {0.3f, 0.3f, 0.3f}, 1.0 - std::pow(1.5 - 0.9, 3) / 6.0},
        {"tilted", {0.3f, 1, -0.6f}, {0.1f, 0.05f, 0}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MeshSlicer::Halves halves;
        ASSERT_TRUE(MeshSlicer::Cut(*cube, Plane(row.normal, row.point), halves));
        const Plane plane(row.normal, row.point);
        for (const auto* half : {halves.negative.get(), halves.positive.get()}) {
            std::string why;
            EXPECT_TRUE(ClosedAndConsistent(*half, why)) << why;
            ASSERT_EQ(half->subMeshCount(), 2) << "the cube's submesh and the cut faces";
            EXPECT_FALSE(half->GetIndices(1).empty());
            for (int i : half->GetIndices(1))
                EXPECT_NEAR(plane.GetDistanceToPoint(half->vertices()[i]), 0, 1e-5f) << "cut faces lie in the plane";
        }
        // The tolerance admits the vertices made on the plane itself, which rounding may put a
        // hair to either side.
        for (const Vector3& p : halves.negative->vertices()) EXPECT_LE(plane.GetDistanceToPoint(p), 1e-5f);
        for (const Vector3& p : halves.positive->vertices()) EXPECT_GE(plane.GetDistanceToPoint(p), -1e-5f);
        const double neg = SignedVolume(*halves.negative), pos = SignedVolume(*halves.positive);
        EXPECT_GT(neg, 0);
        EXPECT_GT(pos, 0);
        // This also covers the tilted row, which has no volume of its own to compare with: nothing
        // may be lost or counted twice.
        EXPECT_NEAR(neg + pos, 1.0, 1e-5);
        if (row.negativeVolume >= 0) {
            EXPECT_NEAR(neg, row.negativeVolume, 1e-5);
        }
    }
}

TEST(MeshSlicerTest, NoCutForAZeroNormalOrAPlaneThatMisses) {
    auto cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    // A zero normal defines no sides, the plane at x = 2 is well past the cube's end at 0.5, and
    // the last only touches the cube, leaving all of its volume on one side.
    const Plane planes[] = {Plane(Vector3::zero(), 0.0f), Plane(Vector3::right(), Vector3(2, 0, 0)),
                            Plane(Vector3::up(), Vector3(0, -0.5f, 0)) /* along the bottom face */};
    for (const Plane& plane : planes) {
        MeshSlicer::Halves halves;
        EXPECT_FALSE(MeshSlicer::Cut(*cube, plane, halves));
        EXPECT_EQ(halves.negative, nullptr);
        EXPECT_EQ(halves.positive, nullptr);
    }
}

class ObjectSlicerTest : public test::EngineFixture {
protected:
    // A crate: mesh, renderer, convex collider from the cube's own vertices, and a body.
    GameObject* Crate(const Vector3& at, const Quaternion& rotation, const Vector3& scale) {
        GameObject* go = GameObject::Create("Crate");
        go->transform()->SetPositionAndRotation(at, rotation);
        go->transform()->SetLocalScale(scale);
        auto mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
        go->AddComponent<MeshFilter>()->SetMesh(mesh);
        go->AddComponent<MeshRenderer>()->SetMaterial(std::make_shared<Material>("Standard"));
        auto* collider = go->AddComponent<MeshCollider>();
        // The collider starts from the same vertex list as the filter's mesh, so after a cut the
        // two can be compared directly.
        collider->SetMesh(mesh->vertices(), mesh->triangles());
        collider->SetConvex(true);
        go->AddComponent<Rigidbody>()->SetUseGravity(false);
        go->AddComponent<ObjectSlicer>()->SetCutMaterial(std::make_shared<Material>("Unlit/Color"));
        return go;
    }
};

TEST_F(ObjectSlicerTest, CutKeepsTheNegativeSideAndGivesTheCopyThePositive) {
    GameObject* crate = Crate({3, 1, -2}, Quaternion::Euler(0, 30, 0), {2, 1, 1});
    Physics::SyncTransforms();
    auto* slicer = crate->GetComponent<ObjectSlicer>();
    const Vector3 across = Quaternion::Euler(0, 30, 0) * Vector3::right();  // the crate's own x, 2 long
    // Local x runs from -0.5 to 0.5 and is scaled by 2, so the crate reaches 1 either way along
    // this axis. A plane 0.4 past the centre leaves 1.4 behind it and 0.6 in front.
    const Plane plane(across, Vector3(3, 1, -2) + across * 0.4f);
    int calls = 0;
    SliceOutcome got;
    const int id = ObjectSlicer::NewSliceId();
    ASSERT_TRUE(slicer->Slice(plane, id, [&](const SliceOutcome& o) {
        ++calls;
        got = o;
    }));
    // Nothing is stepped between the call and this check: the callback has to run before Slice
    // returns, which is why it can capture locals by reference.
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got.sliced);
    EXPECT_EQ(got.negativeObject, crate);
    ASSERT_NE(got.positiveObject, nullptr);
    ASSERT_NE(got.positiveObject, crate);
    EXPECT_EQ(got.negativeRenderer, crate->GetComponent<MeshRenderer>());
    EXPECT_EQ(got.positiveRenderer, got.positiveObject->GetComponent<MeshRenderer>());
    GameObject* copy = got.positiveObject;
    EXPECT_NE(copy->GetComponent<Rigidbody>(), nullptr) << "the copy has a body of its own";
    EXPECT_NE(copy->GetComponent<ObjectSlicer>(), nullptr);
    auto meshOf = [](GameObject* go) { return go->GetComponent<MeshFilter>()->mesh(); };
    ASSERT_NE(meshOf(crate), meshOf(copy));
    for (GameObject* half : {crate, copy}) {
        auto* renderer = half->GetComponent<MeshRenderer>();
        // One slot for the crate's own material and one for the cut faces, matching the two
        // submeshes of a cut mesh.
        ASSERT_EQ(renderer->materials().size(), 2u);
        EXPECT_EQ(renderer->materials().back(), slicer->cutMaterial()) << "cut faces in the last slot";
        auto* collider = half->GetComponent<MeshCollider>();
        EXPECT_TRUE(collider->convex());
        EXPECT_EQ(collider->vertices(), meshOf(half)->vertices()) << "the collider follows its own half";
    }
    // Sides in the world: the crate's half below the plane, the copy's above, 0.4 of 1 (in x, scaled 2) apart.
    for (const Vector3& p : meshOf(crate)->vertices())
        EXPECT_LE(plane.GetDistanceToPoint(crate->transform()->TransformPoint(p)), 1e-4f);
    for (const Vector3& p : meshOf(copy)->vertices())
        EXPECT_GE(plane.GetDistanceToPoint(copy->transform()->TransformPoint(p)), -1e-4f);
    Physics::SyncTransforms();
    const Vector3 comNegative = crate->GetComponent<Rigidbody>()->worldCenterOfMass();
    const Vector3 comPositive = copy->GetComponent<Rigidbody>()->worldCenterOfMass();
    // Along the axis the negative half runs from -1 to 0.4 with its middle at -0.3, which is 0.7
    // behind the plane; the other runs from 0.4 to 1 with its middle at 0.7, 0.3 in front. A body
    // keeping the whole crate's centre would give -0.4.
    EXPECT_NEAR(plane.GetDistanceToPoint(comNegative), -0.7f, 1e-3f) << "the mass sits in the half (1.4 wide)";
    EXPECT_NEAR(plane.GetDistanceToPoint(comPositive), 0.3f, 1e-3f) << "and in the other (0.6 wide)";

    // The same id again: ignored, no call, no new copy.
    const size_t crates = GameObject::FindObjectsOfType<ObjectSlicer>().size();
    // False means the request itself was turned away, unlike a plane that misses, which is
    // accepted and reported through the callback.
    EXPECT_FALSE(slicer->Slice(plane, id, [&](const SliceOutcome&) { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GameObject::FindObjectsOfType<ObjectSlicer>().size(), crates);
}

TEST_F(ObjectSlicerTest, ZeroNormalOrMissingPlaneReportsNoCut) {
    GameObject* crate = Crate({0, 0, 0}, Quaternion::identity(), Vector3::one());
    auto* slicer = crate->GetComponent<ObjectSlicer>();
    const auto mesh = crate->GetComponent<MeshFilter>()->mesh();
    for (const Plane& plane : {Plane(Vector3::zero(), 0.0f), Plane(Vector3::up(), Vector3(0, 3, 0))}) {
        int calls = 0;
        // Starts true so that only a callback reporting no cut can make it false.
        bool sliced = true;
        EXPECT_TRUE(slicer->Slice(plane, ObjectSlicer::NewSliceId(), [&](const SliceOutcome& o) {
            ++calls;
            sliced = o.sliced;
        }));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(sliced);
    }
    EXPECT_EQ(crate->GetComponent<MeshFilter>()->mesh(), mesh) << "the object is left whole";
    EXPECT_EQ(GameObject::FindObjectsOfType<ObjectSlicer>().size(), 1u) << "and no copy was made";
}

}  // namespace
}  // namespace vb
