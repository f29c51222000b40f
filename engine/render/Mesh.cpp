/*
 * Holds triangle and line geometry with a version number, and builds the primitive shapes together
 * with their coarser levels. Setters replace whole streams or index lists and raise the version.
 * The levels of detail, the closed triangle counts and the settled mark are instead stamped with
 * the version they were given at, so a later raise makes them lapse without any clean-up.
 * Primitives go through a Builder, which gathers vertices and winds triangles, and then into a
 * Mesh. Each coarser level is measured against the ideal shape before it is attached to the finest
 * one.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Renderer.h"

namespace vb {

// There is at least one submesh from the start. SetSubMeshCount and Clear keep it so, and submesh
// 0 can be filled without asking for it first.
Mesh::Mesh() { _submeshes.resize(1); }
Mesh::~Mesh() { Renderer::ForgetResource(GetInstanceID()); }

void Mesh::SetVertices(std::vector<Vector3> v) {
    _vertices = std::move(v);
    ++_version;
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    _normals = std::move(n);
    ++_version;
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    _uv = std::move(uv);
    ++_version;
}
void Mesh::SetColors(std::vector<Color> c) {
    _colors = std::move(c);
    ++_version;
}

// Shrinking drops the last submeshes with their indices; a count of 0 or less still leaves one.
void Mesh::SetSubMeshCount(int count) {
    _submeshes.resize(count < 1 ? 1 : static_cast<size_t>(count));
    ++_version;
}

// The bounds are taken from all vertices, used by an index or not. SetIndices alone leaves them as
// they were.
void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
    SetIndices(std::move(triangles), MeshTopology::Triangles, submesh);
    RecalculateBounds();
}

void Mesh::SetIndices(std::vector<int> indices, MeshTopology topology, int submesh) {
    if (submesh < 0) return;
    if (submesh >= subMeshCount()) _submeshes.resize(submesh + 1);
    // Indices are checked against the vertices present now, so vertices must be set first. One bad
    // index rejects the whole list: the submesh keeps its former indices and topology, and the
    // version does not move.
    for (int i : indices)
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh '" + name() + "': index " + std::to_string(i) + " is out of the vertex range");
            return;
        }
    _submeshes[submesh].indices = std::move(indices);
    _submeshes[submesh].topology = topology;
    ++_version;
}

// Records the current version without raising it, so this must follow the last change to the
// geometry. For example, with levels given at version 5, a SetColors makes it 6 and lods() returns
// the empty list from then on.
void Mesh::SetLods(std::vector<Lod> lods) {
    _lods = std::move(lods);
    _lodsVersion = _version;
}

const std::vector<Mesh::Lod>& Mesh::lods() const {
    // A static empty list, because the returned reference must outlive the call.
    static const std::vector<Lod> none;
    return _lodsVersion == _version ? _lods : none;
}

void Mesh::SetClosedTriangles(std::vector<int> perSubmesh) {
    _closed = std::move(perSubmesh);
    _closedVersion = _version;
}

void Mesh::SetSettled() { _settledVersion = _version; }

// A count given at an older version, or for a submesh that has none, reads as 0, meaning that no
// triangle is known to close a solid. The minimum keeps a count from exceeding the triangles
// really there.
int Mesh::closedTriangles(int submesh) const {
    if (_closedVersion != _version || submesh < 0 || submesh >= static_cast<int>(_closed.size()) ||
        submesh >= subMeshCount())
        return 0;
    return std::min(_closed[static_cast<size_t>(submesh)], static_cast<int>(GetIndices(submesh).size() / 3));
}

const std::vector<int>& Mesh::GetIndices(int submesh) const {
    static const std::vector<int> none;
    return submesh >= 0 && submesh < subMeshCount() ? _submeshes[submesh].indices : none;
}

MeshTopology Mesh::GetTopology(int submesh) const {
    return submesh >= 0 && submesh < subMeshCount() ? _submeshes[submesh].topology : MeshTopology::Triangles;
}

// Lists can be joined without shifting their indices, since all submeshes index the same vertices.
// Line lists are left out.
std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : _submeshes)
        if (s.topology == MeshTopology::Triangles) all.insert(all.end(), s.indices.begin(), s.indices.end());
    return all;
}

// Sums the face vectors at each vertex, then normalizes, so a large triangle weighs more than a
// small one. Vertices at the same place but stored twice are summed apart, which keeps hard edges
// and texture seams split.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(_vertices.size());
    for (auto& s : _submeshes) {
        if (s.topology != MeshTopology::Triangles) continue;
        for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            int a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
            // Clockwise front faces: this cross product points out of the face, scaled by its area.
            Vector3 f = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    }
    for (auto& v : n) v = v.normalized();
    SetNormals(std::move(n));
}

// Does not raise the version, so levels of detail and the other stamped data stay valid. A mesh
// without vertices gets default bounds.
void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    Vector3 mn = _vertices[0], mx = _vertices[0];
    for (auto& v : _vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    _bounds.SetMinMax(mn, mx);
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _submeshes.assign(1, SubMesh{});
    _bounds = Bounds();
    // The levels, closed counts and settled mark are not cleared one by one; raising the version
    // is what retires them.
    ++_version;
}

namespace {
// Collects vertices and triangles; each triangle is wound so that it faces the way its vertex
// normals point, which keeps the shape builders free of winding bookkeeping.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    int Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    void Tri(int a, int b, int c) {
        // The cross product points out of a face wound clockwise. If it runs against the sum of
        // the three vertex normals, swapping two corners turns the face over, so callers may pass
        // corners in either direction but must give normals that point outwards.
        Vector3 f = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (f.sqrMagnitude() < 1e-12f) return;  // degenerate (poles)
        if (Vector3::Dot(f, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    void Quad(int a, int b, int c, int d) {  // a-b-c-d around the quad
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Moves the lists out, so a Builder serves for one mesh. Vertices go in before triangles
    // because SetIndices checks against them.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->SetName(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(tris));
        return m;
    }
};

// Rings of a sphere of radius r; the upper half is raised by `lift`, the lower half lowered (capsule).
void Rings(Builder& b, float r, float lift, int rings, int segments, float vScale, float vOffset) {
    int first = static_cast<int>(b.v.size());
    int rows = 0;
    for (int i = 0; i <= rings; ++i) {
        float theta = Mathf::PI * i / rings;
        float y = std::cos(theta), s = std::sin(theta);
        std::vector<float> offsets;
        // Needs an even ring count. With 16 rings, i = 8 is the equator: a capsule gets one row at
        // +lift and one at -lift, 18 rows in all, and the band between them is the straight wall.
        // A sphere has 17.
        if (lift > 0 && i * 2 == rings) offsets = {lift, -lift};  // the equator twice: cylinder between
        else offsets = {i * 2 < rings ? lift : -lift};
        for (float off : offsets) {
            // The first column is repeated at the end, at the same place but with u = 1 instead of
            // 0, so the texture does not run backwards across the last segment.
            for (int j = 0; j <= segments; ++j) {
                float phi = 2 * Mathf::PI * j / segments;
                Vector3 normal(s * std::cos(phi), y, s * std::sin(phi));
                Vector3 p = normal * r + Vector3(0, off, 0);
                // Maps the full height to 0..1 before scale and offset. For r = 0.5 and lift =
                // 0.5, the upper equator at y = 0.5 gives (0.5 + 1) / 2 = 0.75.
                float vcoord = vOffset + vScale * (p.y + r + lift) / (2 * (r + lift));
                b.Add(p, normal, {static_cast<float>(j) / segments, vcoord});
            }
            ++rows;
        }
    }
    int stride = segments + 1;
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j < segments; ++j) {
            int a = first + i * stride + j, c = first + (i + 1) * stride + j;
            // In the bands at the poles one row shrinks to a point, so one triangle of each quad
            // has no area and Tri drops it.
            b.Quad(a, a + 1, c + 1, c);
        }
}

// A primitive at a level of detail: 0 its own, each level up coarser, as long as the shape has them.
constexpr int kRoundRings[] = {16, 12, 10, 8, 6};  // even: a capsule's equator is a ring
constexpr int kRoundSegments[] = {24, 20, 16, 12, 8};  // fours: the widest points are corners
constexpr int kCylinderSegments[] = {24, 16, 12, 8};  // fours too
constexpr int kPlaneCells[] = {10, 1};  // flat: one cell shows all of it

// Spheres and capsules take their count from kRoundRings but also index kRoundSegments, so those
// two tables must stay equally long.
int DetailLevels(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
        case PrimitiveType::Capsule: return static_cast<int>(std::size(kRoundRings));
        case PrimitiveType::Cylinder: return static_cast<int>(std::size(kCylinderSegments));
        case PrimitiveType::Plane: return static_cast<int>(std::size(kPlaneCells));
        default: return 1;
    }
}

// The level indexes the tables unchecked and must be below DetailLevels(type).
std::shared_ptr<Mesh> BuildPrimitive(PrimitiveType type, int level) {
    Builder b;
    switch (type) {
        case PrimitiveType::Cube: {
            const Vector3 axes[6] = {Vector3::right(), Vector3::left(), Vector3::up(),
                                     Vector3::down(), Vector3::forward(), Vector3::back()};
            for (const Vector3& n : axes) {
                // Picks an axis that is never parallel to the normal, so the cross product below
                // gives the face's other side. Faces share no vertices, as each needs its own
                // normal.
                Vector3 u = std::fabs(n.y) > 0.5f ? Vector3::right() : Vector3::up();
                Vector3 w = Vector3::Cross(n, u);
                Vector3 c = n * 0.5f;
                int i0 = b.Add(c - u * 0.5f - w * 0.5f, n, {0, 0});
                int i1 = b.Add(c + u * 0.5f - w * 0.5f, n, {1, 0});
                int i2 = b.Add(c + u * 0.5f + w * 0.5f, n, {1, 1});
                int i3 = b.Add(c - u * 0.5f + w * 0.5f, n, {0, 1});
                b.Quad(i0, i1, i2, i3);
            }
            return b.Finish("Cube");
        }
        case PrimitiveType::Sphere:
            Rings(b, 0.5f, 0.0f, kRoundRings[level], kRoundSegments[level], 1.0f, 0.0f);
            return b.Finish("Sphere");
        case PrimitiveType::Capsule:
            Rings(b, 0.5f, 0.5f, kRoundRings[level], kRoundSegments[level], 1.0f, 0.0f);
            return b.Finish("Capsule");
        case PrimitiveType::Cylinder: {
            const int seg = kCylinderSegments[level];
            for (int side = 0; side < 2; ++side) {  // wall rows at y = -1 and +1
                for (int j = 0; j <= seg; ++j) {
                    float phi = 2 * Mathf::PI * j / seg;
                    Vector3 n(std::cos(phi), 0, std::sin(phi));
                    b.Add(n * 0.5f + Vector3(0, side ? 1.0f : -1.0f, 0), n, {static_cast<float>(j) / seg, float(side)});
                }
            }
            // Relies on the wall being added first, from index 0. With 24 segments the upper row
            // starts at 25, so j = 0 joins 0, 1, 26 and 25.
            for (int j = 0; j < seg; ++j) b.Quad(j, j + 1, seg + 2 + j, seg + 1 + j);
            for (int cap = 0; cap < 2; ++cap) {
                float y = cap ? 1.0f : -1.0f;
                Vector3 n(0, y, 0);
                // Caps repeat the rim's positions because their normals point along Y while the
                // wall's point sideways.
                int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
                int ring = static_cast<int>(b.v.size());
                for (int j = 0; j <= seg; ++j) {
                    float phi = 2 * Mathf::PI * j / seg;
                    float cx = std::cos(phi), cz = std::sin(phi);
                    b.Add({cx * 0.5f, y, cz * 0.5f}, n, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f});
                }
                for (int j = 0; j < seg; ++j) b.Tri(centre, ring + j, ring + j + 1);
            }
            return b.Finish("Cylinder");
        }
        case PrimitiveType::Plane: {
            const int cells = kPlaneCells[level];
            const float cell = 10.0f / cells;
            for (int i = 0; i <= cells; ++i)
                for (int j = 0; j <= cells; ++j)
                    b.Add({5.0f - cell * j, 0, 5.0f - cell * i}, Vector3::up(), {1.0f - float(j) / cells, 1.0f - float(i) / cells});
            for (int i = 0; i < cells; ++i)
                for (int j = 0; j < cells; ++j) {
                    int a = i * (cells + 1) + j;
                    b.Quad(a, a + 1, a + cells + 2, a + cells + 1);
                }
            return b.Finish("Plane");
        }
        case PrimitiveType::Quad: {
            Vector3 n = Vector3::back();
            int i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
            int i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
            int i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
            int i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
            b.Quad(i0, i1, i2, i3);
            return b.Finish("Quad");
        }
    }
    return std::make_shared<Mesh>();
}

// The surface a primitive shows, as a signed distance from it (negative inside); flat shapes show
// their own faces exactly.
float ShapeDistance(PrimitiveType type, const Vector3& p) {
    switch (type) {
        case PrimitiveType::Sphere: return p.magnitude() - 0.5f;
        case PrimitiveType::Capsule: return (p - Vector3(0, Mathf::Clamp(p.y, -0.5f, 0.5f), 0)).magnitude() - 0.5f;
        case PrimitiveType::Cylinder: {
            const float side = std::sqrt(p.x * p.x + p.z * p.z) - 0.5f, cap = std::fabs(p.y) - 1.0f;
            // Inside, the nearer surface is the larger of two negative numbers. Outside, only the
            // positive parts count: side 0.3 and cap 0.4 give 0.5, the distance to the rim.
            if (side <= 0 && cap <= 0) return std::max(side, cap);
            return std::sqrt(std::max(side, 0.0f) * std::max(side, 0.0f) + std::max(cap, 0.0f) * std::max(cap, 0.0f));
        }
        default: return 0;
    }
}

// How far a mesh's surface gets from the primitive's shape, sampled across every triangle (the
// flat facets of a round shape sag furthest inside their edges).
float Departure(const Mesh& mesh, PrimitiveType type) {
    // Steps of an eighth give 45 points per triangle, corners and edge middles included. On the
    // 8-segment cylinder the middle of a wall facet lies at 0.5 * cos(22.5°), about 0.462 from the
    // axis, so the result is about 0.038.
    const int n = 8;
    const std::vector<int> tris = mesh.triangles();
    const auto& v = mesh.vertices();
    float worst = 0;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const Vector3 &a = v[static_cast<size_t>(tris[t])], &b = v[static_cast<size_t>(tris[t + 1])],
                      &c = v[static_cast<size_t>(tris[t + 2])];
        for (int i = 0; i <= n; ++i)
            for (int j = 0; i + j <= n; ++j) {
                const Vector3 p = a + (b - a) * (static_cast<float>(i) / n) + (c - a) * (static_cast<float>(j) / n);
                worst = std::max(worst, std::fabs(ShapeDistance(type, p)));
            }
    }
    return worst;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    // The solids are closed; the plane and the quad are single sheets.
    const bool solid = type != PrimitiveType::Plane && type != PrimitiveType::Quad;
    // Must run on a finished mesh, since both calls stamp its current version. Neither raises it,
    // nor does SetLods below, so all three hold together.
    auto closeUp = [solid](Mesh& m) {
        if (solid) m.SetClosedTriangles({static_cast<int>(m.GetIndices(0).size() / 3)});
        m.SetSettled();
    };
    std::shared_ptr<Mesh> mesh = BuildPrimitive(type, 0);
    closeUp(*mesh);
    std::vector<Lod> lods;
    // Shapes with a single level, such as the cube, skip this loop and get an empty list. The
    // one-cell plane gets a departure of 0.
    for (int level = 1; level < DetailLevels(type); ++level) {
        std::shared_ptr<Mesh> coarser = BuildPrimitive(type, level);
        closeUp(*coarser);
        const float departure = Departure(*coarser, type);
        lods.push_back({std::move(coarser), departure});
    }
    mesh->SetLods(std::move(lods));
    return mesh;
}

const std::shared_ptr<Mesh>& Mesh::GetPrimitive(PrimitiveType type) {
    // One slot per PrimitiveType, indexed by its number, so a new shape needs a larger array.
    // Slots are filled on first request and hold their mesh from then on.
    static std::array<std::shared_ptr<Mesh>, 6> cache;
    auto& slot = cache[static_cast<size_t>(type)];
    if (!slot) slot = CreatePrimitive(type);
    return slot;
}

}  // namespace vb
