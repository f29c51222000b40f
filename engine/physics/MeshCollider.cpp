#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

namespace vb {

VB_COMPONENT(MeshCollider);

namespace {

// Whether a triangle meets an axis-aligned box (the separating axis test: the box's axes, the
// triangle's normal and the nine products of their edges).
bool TriangleMeetsBox(const btVector3* triangle, const btVector3& centre, const btVector3& half) {
    const btVector3 v[3] = {triangle[0] - centre, triangle[1] - centre, triangle[2] - centre};
    for (int k = 0; k < 3; ++k) {
        btScalar lo = std::min({v[0][k], v[1][k], v[2][k]}), hi = std::max({v[0][k], v[1][k], v[2][k]});
        if (lo > half[k] || hi < -half[k]) return false;
    }
    const btVector3 e[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    auto separates = [&](const btVector3& axis) {
        btScalar p0 = axis.dot(v[0]), p1 = axis.dot(v[1]), p2 = axis.dot(v[2]);
        btScalar r = half.x() * std::fabs(axis.x()) + half.y() * std::fabs(axis.y()) + half.z() * std::fabs(axis.z());
        return std::min({p0, p1, p2}) > r || std::max({p0, p1, p2}) < -r;
    };
    const btVector3 normal = e[0].cross(e[1]);
    if (separates(normal)) return false;
    for (const btVector3& edge : e) {
        if (separates(btVector3(0, -edge.z(), edge.y())) || separates(btVector3(edge.z(), 0, -edge.x())) ||
            separates(btVector3(-edge.y(), edge.x(), 0)))
            return false;
    }
    return true;
}

// How deep a trigger's point must lie to end the search.
constexpr btScalar kClearlyInside = 1e-4f;

// Passes on the triangles that meet its box; the rest are too far from the convex shape to touch it.
// For a trigger only whether the shapes overlap matters: once a triangle has put a point of overlap
// into the pair's manifold, the rest are not tested.
class NearTriangles : public btTriangleCallback {
public:
    NearTriangles(btTriangleCallback* next, const btVector3& lo, const btVector3& hi, btPersistentManifold* trigger)
        : _next(next), _centre((lo + hi) * 0.5f), _half((hi - lo) * 0.5f), _trigger(trigger) {
        if (!_trigger) return;
        _kept = _trigger->getNumContacts();
        for (int i = 0; i < _kept; ++i) _before[i] = _trigger->getContactPoint(i);
    }
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (_overlapFound || !TriangleMeetsBox(triangle, _centre, _half)) return;
        _next->processTriangle(triangle, partId, triangleIndex);
        if (_trigger) _overlapFound = NewOverlap();
    }

private:
    // Whether the manifold holds a point of overlap written by this pass (points kept from the last
    // step still carry last step's distances), by its depth as the manifold's refresh after the pass
    // will read it, and clearly inside (a point that only grazes does not end the search).
    bool NewOverlap() const {
        const btTransform& a = _trigger->getBody0()->getWorldTransform();
        const btTransform& b = _trigger->getBody1()->getWorldTransform();
        for (int i = 0; i < _trigger->getNumContacts(); ++i) {
            const btManifoldPoint& p = _trigger->getContactPoint(i);
            if (i < _kept && p.getDistance() == _before[i].getDistance() &&
                p.m_positionWorldOnB == _before[i].m_positionWorldOnB)
                continue;
            if ((a(p.m_localPointA) - b(p.m_localPointB)).dot(p.m_normalWorldOnB) < -kClearlyInside) return true;
        }
        return false;
    }

    btTriangleCallback* _next;
    btVector3 _centre, _half;
    btPersistentManifold* _trigger;
    btManifoldPoint _before[MANIFOLD_CACHE_SIZE];
    int _kept = 0;
    bool _overlapFound = false;
};

// Room beyond the contact distance in which a triangle is still handed to the narrow phase.
constexpr btScalar kNearSlack = 0.01f;

// A concave shape that owns its triangles, so that shapes made for bounds or rebuilds stay independent.
// For contacts Bullet tests a convex shape against every triangle whose bounding box meets the
// convex's (grown by the margins); long, slanted triangles have boxes far larger than themselves, so
// the triangles are first tested exactly against that box, grown by the contact distance: one that
// misses it lies further from the convex than any contact point is kept at, and the narrow phase
// would find nothing there. The contacts are the same, for far fewer narrow-phase tests. A trigger
// stops at the first triangle it overlaps (it reports touching, nothing more).
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), _mesh(std::move(mesh)) {}

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        auto* contacts = dynamic_cast<btConvexTriangleCallback*>(callback);
        if (!contacts || !contacts->m_manifoldPtr) {
            btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
            return;
        }
        btScalar reach = contacts->m_manifoldPtr->getContactBreakingThreshold() + kNearSlack;
        btVector3 pad(reach, reach, reach);
        btPersistentManifold* manifold = contacts->m_manifoldPtr;
        bool trigger = (manifold->getBody0()->getCollisionFlags() | manifold->getBody1()->getCollisionFlags()) &
                       btCollisionObject::CF_NO_CONTACT_RESPONSE;
        NearTriangles near(callback, aabbMin - pad, aabbMax + pad, trigger ? manifold : nullptr);
        btBvhTriangleMeshShape::processAllTriangles(&near, aabbMin, aabbMax);
    }

private:
    std::unique_ptr<btTriangleMesh> _mesh;
};
}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    UpdateVolumeCentre();
    MarkShapeDirty();
}

void MeshCollider::UpdateVolumeCentre() {
    // Each triangle with the origin spans a signed tetrahedron; their centres weighted by volume.
    double volume = 0;
    double cx = 0, cy = 0, cz = 0;
    const int n = static_cast<int>(_vertices.size());
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        int i0 = _triangles[t], i1 = _triangles[t + 1], i2 = _triangles[t + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
        const Vector3 &a = _vertices[i0], &b = _vertices[i1], &c = _vertices[i2];
        double v = Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
        volume += v;
        cx += v * (a.x + b.x + c.x) / 4.0;
        cy += v * (a.y + b.y + c.y) / 4.0;
        cz += v * (a.z + b.z + c.z) / 4.0;
    }
    _volumeCentre = std::fabs(volume) > 1e-9
                        ? Vector3(static_cast<float>(cx / volume), static_cast<float>(cy / volume),
                                  static_cast<float>(cz / volume))
                        : Vector3::zero();
}

Vector3 MeshCollider::ShapeCenter() const { return UsesHull() ? _volumeCentre : Vector3::zero(); }

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
    if (_vertices.empty()) return nullptr;
    bool hull = UsesHull();
    if (!_convex && partOfBody())
        Log::Warning("MeshCollider on '" + name() + "' belongs to a body: using its convex hull");
    if (hull) {
        auto shape = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : _vertices) shape->addPoint(ToBt(Vector3::Scale(v - _volumeCentre, scale)), false);
        shape->recalcLocalAabb();
        shape->setMargin(0.01f);
        return shape;
    }
    size_t triangles = _triangles.size() / 3;
    if (triangles == 0) return nullptr;
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t t = 0; t < triangles; ++t) {
        int i0 = _triangles[t * 3], i1 = _triangles[t * 3 + 1], i2 = _triangles[t * 3 + 2];
        int n = static_cast<int>(_vertices.size());
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
        mesh->addTriangle(ToBt(Vector3::Scale(_vertices[i0], scale)), ToBt(Vector3::Scale(_vertices[i1], scale)),
                          ToBt(Vector3::Scale(_vertices[i2], scale)));
    }
    if (mesh->getNumTriangles() == 0) return nullptr;
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

float MeshCollider::Volume(const Vector3& scale) const {
    // Divergence theorem over the triangles; a closed mesh gives its volume, anything else its magnitude.
    double v = 0;
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        Vector3 a = Vector3::Scale(_vertices[_triangles[t]], scale);
        Vector3 b = Vector3::Scale(_vertices[_triangles[t + 1]], scale);
        Vector3 c = Vector3::Scale(_vertices[_triangles[t + 2]], scale);
        v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
    }
    return static_cast<float>(std::fabs(v));
}

void MeshCollider::Serialize(FieldIO& io) {
    Collider::Serialize(io);
    io("convex", _convex);
    io("vertices", _vertices);
    io("triangles", _triangles);
    if (io.reading()) UpdateVolumeCentre();
}

}  // namespace vb
