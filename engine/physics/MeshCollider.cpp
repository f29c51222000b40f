#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

namespace vb {

VB_COMPONENT(MeshCollider);

namespace {
// A concave shape that owns its triangles, so that shapes made for bounds or rebuilds stay independent.
class OwnedMeshShape : public btBvhTriangleMeshShape {
public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), _mesh(std::move(mesh)) {}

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
