#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Mesh.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace vb::test {
namespace {

TEST(MeshTest, PrimitiveBoundsAndOutwardFrontFaces) {
    struct Case {
        PrimitiveType type;
        const char* name;
        Vector3 size;
    } cases[] = {
        {PrimitiveType::Cube, "Cube", {1, 1, 1}},         {PrimitiveType::Sphere, "Sphere", {1, 1, 1}},
        {PrimitiveType::Capsule, "Capsule", {1, 2, 1}},   {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}},
        {PrimitiveType::Plane, "Plane", {10, 0, 10}},     {PrimitiveType::Quad, "Quad", {1, 1, 0}},
    };
    for (const Case& c : cases) {
        auto base = Mesh::CreatePrimitive(c.type);
        // The primitive and each of its coarser versions.
        std::vector<const Mesh*> versions{base.get()};
        for (const Mesh::Lod& lod : base->lods()) versions.push_back(lod.mesh.get());
        for (const Mesh* m : versions) {
            EXPECT_EQ(m->name(), c.name);
            const Bounds& b = m->bounds();
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(b.size()[i], c.size[i], 1e-3f) << c.name << " axis " << i;
                EXPECT_NEAR(b.center()[i], 0.0f, 1e-3f) << c.name;
            }
            ASSERT_EQ(m->normals().size(), m->vertices().size());
            ASSERT_EQ(m->uv().size(), m->vertices().size());
            auto tris = m->triangles();
            ASSERT_FALSE(tris.empty());
            for (size_t t = 0; t < tris.size(); t += 3) {
                const auto& v = m->vertices();
                Vector3 face = Vector3::Cross(v[tris[t + 1]] - v[tris[t]], v[tris[t + 2]] - v[tris[t]]);
                Vector3 n = m->normals()[tris[t]] + m->normals()[tris[t + 1]] + m->normals()[tris[t + 2]];
                // Clockwise from outside: the winding's cross product agrees with the normals.
                ASSERT_GT(Vector3::Dot(face, n), 0) << c.name << " triangle " << t / 3;
                // Normals of closed shapes point away from the centre.
                if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad) {
                    ASSERT_GE(Vector3::Dot(n, v[tris[t]]), 0) << c.name;
                }
            }
            for (const Vector3& n : m->normals()) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f) << c.name;
        }
    }
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveType::Quad)->normals()[0], Vector3::back());  // faces a camera looking +Z
    EXPECT_EQ(Mesh::CreatePrimitive(PrimitiveType::Plane)->normals()[0], Vector3::up());
}

TEST(MeshTest, GeneratedMeshRecalculatesNormalsBoundsAndKeepsSubmeshes) {
    Mesh m;
    // A square in XZ wound clockwise seen from above: its normal is +Y.
    m.SetVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}, {2, 0, 0}, {5, 1, 5}});
    m.SetSubMeshCount(2);
    m.SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    m.SetTriangles({2, 1, 4}, 1);
    m.RecalculateNormals();
    EXPECT_EQ(m.normals()[0], Vector3::up());
    EXPECT_EQ(m.normals()[3], Vector3::up());
    EXPECT_EQ(m.GetIndices(1).size(), 3u);
    EXPECT_EQ(m.triangles().size(), 9u);
    EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), Vector3(5, 1, 5));
    uint64_t before = m.version();
    LogCapture log;
    m.SetTriangles({0, 1, 9}, 0);  // index past the vertices: refused, the old list stays
    EXPECT_TRUE(log.Contains("out of the vertex range", LogLevel::Error));
    EXPECT_EQ(m.GetIndices(0).size(), 6u);
    m.SetColors({Color::red(), Color::red(), Color::red(), Color::red(), Color::red()});
    EXPECT_GT(m.version(), before);
}

// Where a point stands from the surface a primitive shows (negative inside).
float FromShape(PrimitiveType type, const Vector3& p) {
    switch (type) {
        case PrimitiveType::Sphere: return p.magnitude() - 0.5f;
        case PrimitiveType::Capsule: return (p - Vector3(0, std::clamp(p.y, -0.5f, 0.5f), 0)).magnitude() - 0.5f;
        case PrimitiveType::Cylinder: {
            const float side = std::sqrt(p.x * p.x + p.z * p.z) - 0.5f, cap = std::fabs(p.y) - 1.0f;
            return std::fabs(side) < std::fabs(cap) ? side : cap;  // the nearer face, for points on one
        }
        default: return p.y;  // the plane
    }
}

TEST(MeshTest, CoarserVersionsOfTheRoundPrimitivesAndThePlaneShowTheSameShape) {
    for (PrimitiveType type :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder, PrimitiveType::Plane}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto base = Mesh::CreatePrimitive(type);
        ASSERT_FALSE(base->lods().empty());
        size_t triangles = base->triangles().size();
        float departure = 0;
        for (const Mesh::Lod& lod : base->lods()) {
            // Fewer triangles each, every corner on the shape, departing further from it.
            EXPECT_LT(lod.mesh->triangles().size(), triangles);
            triangles = lod.mesh->triangles().size();
            for (const Vector3& v : lod.mesh->vertices())
                ASSERT_NEAR(FromShape(type, v), 0.0f, 1e-5f) << v.x << " " << v.y << " " << v.z;
            if (type == PrimitiveType::Plane) {
                EXPECT_EQ(lod.departure, 0.0f);  // flat: it departs nowhere
                EXPECT_EQ(triangles, 6u);        // two triangles
            } else {
                EXPECT_GT(lod.departure, departure);
            }
            departure = lod.departure;
        }
    }
    // A sphere's facets are chords: the deepest any gets inside is the radius less its plane's
    // distance from the centre (the centre's foot falls inside each facet), a bound found another way.
    const auto sphere = Mesh::CreatePrimitive(PrimitiveType::Sphere);
    for (const Mesh::Lod& lod : sphere->lods()) {
        const auto& v = lod.mesh->vertices();
        const std::vector<int> tris = lod.mesh->triangles();
        float deepest = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            const Vector3 &a = v[tris[t]], &b = v[tris[t + 1]], &c = v[tris[t + 2]];
            const Vector3 n = Vector3::Cross(b - a, c - a).normalized();
            deepest = std::max(deepest, 0.5f - std::fabs(Vector3::Dot(n, a)));
        }
        EXPECT_LE(lod.departure, deepest * 1.0001f);
        EXPECT_GE(lod.departure, deepest * 0.9f);
    }
}

TEST(MeshTest, AChangedMeshDropsItsCoarserVersions) {
    auto sphere = Mesh::CreatePrimitive(PrimitiveType::Sphere);
    ASSERT_FALSE(sphere->lods().empty());
    std::vector<Vector3> moved = sphere->vertices();
    moved[0].y += 1;
    sphere->SetVertices(moved);  // they would show the old shape
    EXPECT_TRUE(sphere->lods().empty());
    EXPECT_FALSE(Mesh::GetPrimitive(PrimitiveType::Sphere)->lods().empty());  // another copy keeps its own
}

TEST(MeshTest, BoundsFollowATransform) {
    Bounds b({1, 0, 0}, {2, 2, 2});
    Matrix4x4 m = Matrix4x4::TRS({0, 5, 0}, Quaternion::Euler(0, 90, 0), {1, 1, 3});
    Bounds t = GeometryUtility::TransformBounds(b, m);
    // Turning +X a quarter about Y sends it to -Z; the scaled Z extent becomes the X extent.
    EXPECT_EQ(t.center(), Vector3(0, 5, -1));
    EXPECT_EQ(t.extents(), Vector3(3, 1, 1));
}

}  // namespace
}  // namespace vb::test
