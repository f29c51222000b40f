/*
 * Splits a triangle mesh by clipping each triangle against the plane and filling the opening. Cut
 * first measures vertex distances and welds equal positions; both tables must stay unchanged
 * afterwards, because the two HalfBuilders and the outline code read them by reference. The
 * clipping pass feeds kept and split corners to the builders and records the in-plane edges of the
 * lower polygons as segments. Those segments are then walked into loops, and each loop is fanned
 * into the last submesh of both halves. Building the meshes comes last, since it moves the
 * builders' data out.
 */
#include "engine/slice/MeshSlicer.h"

#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>
#include <vector>

namespace vb {

namespace {

// Distances up to this size become exactly 0, so the later sign tests can compare with 0 and a
// vertex that close is kept whole instead of starting a sliver.
constexpr float kOnPlane = 1e-5f;

// Order does not matter: (3, 7) and (7, 3) both put 3 in the high half and 7 in the low one. A
// pair of equal indices is a valid key too and stands for a single vertex.
uint64_t PairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Sums the signed tetrahedra between the origin and each triangle, a·(b×c)/6. For a closed mesh
// the sign of the total tells which way its triangles wind. Triangles with an index out of range
// are left out.
double SignedVolume(const std::vector<Vector3>& v, const std::vector<int>& tris) {
    double sum = 0;
    const int n = static_cast<int>(v.size());
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        int a = tris[t], b = tris[t + 1], c = tris[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        sum += Vector3::Dot(v[a], Vector3::Cross(v[b], v[c]));
    }
    return sum / 6.0;
}

// One half under construction: vertex streams, and where each source vertex or split edge landed.
struct HalfBuilder {
    // These three refer to data owned by the caller of Cut or by Cut itself, so a builder must not
    // outlive that call.
    const Mesh& src;
    const std::vector<float>& dist;
    const std::vector<int>& weld;
    // A stream is carried over only when it has one entry per source vertex; each new vertex then
    // extends every carried stream, which keeps them parallel.
    bool hasNormals, hasUv, hasColors;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // One list per source submesh plus a last one for the cut. The extra list exists even when it
    // stays empty, and ObjectSlicer::TakeHalf subtracts it from the count to match materials.
    std::vector<std::vector<int>> submeshes;
    std::vector<int> fromSource;
    // Keyed by source indices rather than welded ones, so faces that meet at a seam with different
    // normals or texture coordinates keep separate split vertices.
    std::unordered_map<uint64_t, int> fromEdge;

    HalfBuilder(const Mesh& m, const std::vector<float>& d, const std::vector<int>& w, int submeshCount)
        : src(m), dist(d), weld(w), hasNormals(m.normals().size() == m.vertices().size()),
          hasUv(m.uv().size() == m.vertices().size()), hasColors(m.colors().size() == m.vertices().size()),
          submeshes(submeshCount + 1), fromSource(m.vertices().size(), -1) {}

    // Copies a source vertex on its first use and returns the same index afterwards, so a half
    // holds only the source vertices its triangles need.
    int Source(int i) {
        int& slot = fromSource[i];
        if (slot >= 0) return slot;
        slot = static_cast<int>(vertices.size());
        vertices.push_back(src.vertices()[i]);
        if (hasNormals) normals.push_back(src.normals()[i]);
        if (hasUv) uv.push_back(src.uv()[i]);
        if (hasColors) colors.push_back(src.colors()[i]);
        return slot;
    }
    // The point where the edge from i to j crosses the plane (their distances have opposite signs).
    int Edge(int i, int j) {
        // The index is taken from the size before the push below, so it is the slot the new vertex
        // will fill.
        auto [it, inserted] = fromEdge.try_emplace(PairKey(i, j), static_cast<int>(vertices.size()));
        if (!inserted) return it->second;
        if (weld[i] > weld[j]) std::swap(i, j);  // the very same point from every triangle of the edge
        // Distances of -1 and 3 give t = -1 / (-1 - 3) = 0.25, a quarter of the way from i to j.
        // Opposite signs keep the divisor away from zero.
        float t = dist[i] / (dist[i] - dist[j]);
        vertices.push_back(Vector3::LerpUnclamped(src.vertices()[i], src.vertices()[j], t));
        if (hasNormals) normals.push_back(Vector3::LerpUnclamped(src.normals()[i], src.normals()[j], t).normalized());
        if (hasUv) uv.push_back(src.uv()[i] + (src.uv()[j] - src.uv()[i]) * t);
        if (hasColors) colors.push_back(Color::Lerp(src.colors()[i], src.colors()[j], t));
        return it->second;
    }
    // Appends without looking for an equal vertex, so the cut faces share no vertices with the
    // sides and keep their own flat normal and texture coordinates.
    int Add(const Vector3& p, const Vector3& n, const Vector2& texcoord) {
        int index = static_cast<int>(vertices.size());
        vertices.push_back(p);
        if (hasNormals) normals.push_back(n);
        if (hasUv) uv.push_back(texcoord);
        if (hasColors) colors.push_back(Color::white());
        return index;
    }
    // Moves the streams and triangle lists into the mesh, so it can be called only once per
    // builder.
    std::shared_ptr<Mesh> Build() {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(std::move(vertices));
        if (hasNormals) mesh->SetNormals(std::move(normals));
        if (hasUv) mesh->SetUVs(std::move(uv));
        if (hasColors) mesh->SetColors(std::move(colors));
        mesh->SetSubMeshCount(static_cast<int>(submeshes.size()));
        for (size_t s = 0; s < submeshes.size(); ++s) mesh->SetTriangles(std::move(submeshes[s]), static_cast<int>(s));
        // Has to follow the triangles, from which the normals are worked out.
        if (!hasNormals) mesh->RecalculateNormals();
        return mesh;
    }
};

// A polygon corner while clipping: a source vertex, or the crossing of a source edge.
struct Corner {
    int a, b;  // a == b: the source vertex a
    // True for a vertex at distance 0 and for every edge crossing; two such corners in a row mark
    // an edge of the cut.
    bool onPlane;
};

}  // namespace

bool MeshSlicer::Cut(const Mesh& mesh, const Plane& plane, Halves& out) {
    const Vector3 n = plane.normal();
    if (n.sqrMagnitude() < 1e-10f) return false;
    const std::vector<Vector3>& v = mesh.vertices();
    const int count = static_cast<int>(v.size());
    std::vector<float> dist(count);
    bool below = false, above = false;
    for (int i = 0; i < count; ++i) {
        float d = plane.GetDistanceToPoint(v[i]);
        if (std::fabs(d) <= kOnPlane) d = 0;
        dist[i] = d;
        below |= d < 0;
        above |= d > 0;
    }
    // Without vertices strictly on both sides there is nothing to split, so a plane that only
    // touches a face or a corner ends here.
    if (!below || !above) return false;

    // Source vertices welded by position, so that the cut's outline joins up across unwelded faces.
    std::vector<int> weld(count);
    {
        struct PositionHash {
            size_t operator()(const Vector3& p) const {
                uint32_t bits[3];
                std::memcpy(bits, &p, sizeof bits);
                return (static_cast<size_t>(bits[0]) * 73856093u) ^ (static_cast<size_t>(bits[1]) * 19349663u) ^
                       (static_cast<size_t>(bits[2]) * 83492791u);
            }
        };
        struct SamePosition {
            bool operator()(const Vector3& a, const Vector3& b) const { return a.x == b.x && a.y == b.y && a.z == b.z; }
        };
        std::unordered_map<Vector3, int, PositionHash, SamePosition> byPosition;
        byPosition.reserve(count);
        // Each vertex maps to the first one at its position: if vertices 2 and 9 hold identical
        // coordinates, both get 2. There is no tolerance, so nearly equal positions stay apart.
        for (int i = 0; i < count; ++i) weld[i] = byPosition.try_emplace(v[i], i).first->second;
    }

    const int submeshCount = mesh.subMeshCount();
    // Index 0 is the half below the plane and 1 the half above, the same order as the clipped
    // polygons.
    HalfBuilder halves[2] = {HalfBuilder(mesh, dist, weld, submeshCount), HalfBuilder(mesh, dist, weld, submeshCount)};
    // The outline: undirected segments between welded corner keys, each key with its position.
    std::unordered_map<uint64_t, Vector3> keyPosition;
    std::unordered_map<uint64_t, std::vector<uint64_t>> links;
    std::set<std::pair<uint64_t, uint64_t>> seenSegment;
    // A vertex corner yields a pair of equal welded indices and a crossing yields two different
    // ones, so the two kinds cannot collide.
    auto cornerKey = [&](const Corner& c) { return PairKey(weld[c.a], weld[c.b]); };
    // Repeats the endpoint order and arithmetic of HalfBuilder::Edge, so the cut's rim lands
    // exactly on the split vertices of the sides.
    auto cornerPosition = [&](const Corner& c) {
        if (c.a == c.b) return v[c.a];
        int i = c.a, j = c.b;
        if (weld[i] > weld[j]) std::swap(i, j);
        float t = dist[i] / (dist[i] - dist[j]);
        return Vector3::LerpUnclamped(v[i], v[j], t);
    };
    auto addSegment = [&](const Corner& p, const Corner& q) {
        uint64_t kp = cornerKey(p), kq = cornerKey(q);
        // Both corners weld to one point, so the segment has no length and would only link a key
        // to itself.
        if (kp == kq) return;
        // A segment met twice (an edge lying in the plane, shared by two lower triangles) counts once.
        if (!seenSegment.emplace(std::min(kp, kq), std::max(kp, kq)).second) return;
        keyPosition.emplace(kp, cornerPosition(p));
        keyPosition.emplace(kq, cornerPosition(q));
        links[kp].push_back(kq);
        links[kq].push_back(kp);
    };

    // A triangle clipped by a plane leaves at most four corners on a side.
    struct Polygon {
        Corner corners[4];
        size_t n = 0;
        void push_back(const Corner& c) { corners[n++] = c; }
        size_t size() const { return n; }
        const Corner& operator[](size_t i) const { return corners[i]; }
    };
    Polygon polygon[2];
    for (int s = 0; s < submeshCount; ++s) {
        // A skipped submesh still keeps its slot in both halves, empty, so the numbering of the
        // others does not shift.
        if (mesh.GetTopology(s) != MeshTopology::Triangles) continue;
        const std::vector<int>& tris = mesh.GetIndices(s);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            int idx[3] = {tris[t], tris[t + 1], tris[t + 2]};
            if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= count || idx[1] >= count || idx[2] >= count)
                continue;
            // A triangle lying wholly in the plane sets neither flag and goes to neither half; the
            // fill of the cut takes its place.
            bool hasBelow = false, hasAbove = false;
            for (int k : idx) {
                hasBelow |= dist[k] < 0;
                hasAbove |= dist[k] > 0;
            }
            // Clip into the part at or below the plane (side 0) and at or above it (side 1).
            polygon[0].n = polygon[1].n = 0;
            // Distances (-1, -1, 2) give side 0 the first two vertices and the crossings of the
            // second and third edges, and side 1 the crossing, the third vertex and the other
            // crossing. Corners are added in the triangle's order, which preserves its winding.
            for (int e = 0; e < 3; ++e) {
                int i = idx[e], j = idx[(e + 1) % 3];
                float di = dist[i], dj = dist[j];
                if (di <= 0) polygon[0].push_back({i, i, di == 0});
                if (di >= 0) polygon[1].push_back({i, i, di == 0});
                if ((di < 0 && dj > 0) || (di > 0 && dj < 0)) {
                    polygon[0].push_back({i, j, true});
                    polygon[1].push_back({i, j, true});
                }
            }
            for (int side = 0; side < 2; ++side) {
                if (side == 0 ? !hasBelow : !hasAbove) continue;  // nothing of the triangle on this side
                const Polygon& poly = polygon[side];
                if (poly.size() < 3) continue;
                HalfBuilder& half = halves[side];
                int out[4];
                for (size_t k = 0; k < poly.size(); ++k)
                    out[k] = poly[k].a == poly[k].b ? half.Source(poly[k].a) : half.Edge(poly[k].a, poly[k].b);
                std::vector<int>& dst = half.submeshes[s];
                // Fans from the first corner: four corners become (0, 1, 2) and (0, 2, 3).
                for (size_t k = 1; k + 1 < poly.size(); ++k) {
                    dst.push_back(out[0]);
                    dst.push_back(out[k]);
                    dst.push_back(out[k + 1]);
                }
                // Only the lower side records the outline. Both sides of a split triangle hold the
                // same crossing edge, so one is enough.
                if (side != 0) continue;
                // The edge of the lower part that lies in the plane belongs to the outline.
                for (size_t k = 0; k < poly.size(); ++k) {
                    const Corner& p = poly[k];
                    const Corner& q = poly[(k + 1) % poly.size()];
                    if (p.onPlane && q.onPlane) addSegment(p, q);
                }
            }
        }
    }

    // Faces point out by the right-hand cross product when the source encloses a positive volume.
    double volume = SignedVolume(v, mesh.triangles());
    // A volume this close to zero gives no reliable sign, so the winding of the engine's own cube,
    // measured once, decides instead.
    if (std::fabs(volume) < 1e-12) {
        static const double reference = [] {
            auto cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
            return SignedVolume(cube->vertices(), cube->triangles());
        }();
        volume = reference;
    }
    const float facing = volume > 0 ? 1.0f : -1.0f;

    // Texture axes on the cut: any two directions across the plane.
    Vector3 u = Vector3::Cross(n, std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
    Vector3 w = Vector3::Cross(n, u);

    std::unordered_map<uint64_t, bool> walked;
    for (auto& [startKey, firstLinks] : links) {
        (void)firstLinks;
        // Corners reached by an earlier walk already belong to a loop.
        if (walked[startKey]) continue;
        // Walk one loop (or open chain) of the outline.
        std::vector<Vector3> loop;
        uint64_t prev = startKey, at = startKey;
        walked[at] = true;
        loop.push_back(keyPosition[at]);
        while (true) {
            uint64_t next = at;
            // Both ends of each segment were entered in links, so this lookup finds an existing
            // key and adds nothing to the map being iterated. A closed loop ends when it meets its
            // walked start, which is not repeated in the list.
            for (uint64_t candidate : links[at])
                if (!walked[candidate] && candidate != prev) {
                    next = candidate;
                    break;
                }
            if (next == at) break;
            prev = at;
            at = next;
            walked[at] = true;
            loop.push_back(keyPosition[at]);
        }
        // Fewer than three corners enclose no area.
        if (loop.size() < 3) continue;
        Vector3 centre;
        for (const Vector3& p : loop) centre += p;
        centre = centre / static_cast<float>(loop.size());
        for (int side = 0; side < 2; ++side) {
            HalfBuilder& half = halves[side];
            // The lower half lies against the normal, so its cut faces along it; the upper half's
            // cut faces the other way.
            const Vector3 outward = side == 0 ? n : -n;
            // Coordinates come straight from the position and are not fitted to 0..1, so a point
            // on the cut gets the same ones in both halves.
            auto texcoord = [&](const Vector3& p) { return Vector2(Vector3::Dot(p, u), Vector3::Dot(p, w)); };
            int c = half.Add(centre, outward, texcoord(centre));
            int first = -1, last = -1;
            for (const Vector3& p : loop) {
                int index = half.Add(p, outward, texcoord(p));
                if (first < 0) first = index;
                if (last >= 0) {
                    int a = last, b = index;
                    Vector3 face = Vector3::Cross(half.vertices[a] - centre, half.vertices[b] - centre) * facing;
                    // The walk may run either way round, so each triangle is tested and turned to
                    // face out with the source's winding.
                    if (Vector3::Dot(face, outward) < 0) std::swap(a, b);
                    half.submeshes.back().insert(half.submeshes.back().end(), {c, a, b});
                }
                last = index;
            }
            // Joins the last corner back to the first: a loop of four gets three triangles above
            // and its fourth here.
            int a = last, b = first;
            Vector3 face = Vector3::Cross(half.vertices[a] - centre, half.vertices[b] - centre) * facing;
            if (Vector3::Dot(face, outward) < 0) std::swap(a, b);
            half.submeshes.back().insert(half.submeshes.back().end(), {c, a, b});
        }
    }

    // The results are assigned only now, after the returns that report no cut.
    out.negative = halves[0].Build();
    out.positive = halves[1].Build();
    out.negative->SetName(mesh.name() + " (negative)");
    out.positive->SetName(mesh.name() + " (positive)");
    return true;
}

}  // namespace vb
