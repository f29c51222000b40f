#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace vb {

// A triangle mesh in the object's frame. Non-convex meshes are static only (on a dynamic body the hull is
// used, with a warning); with `convex` the convex hull of the vertices is used. A hull sits around the
// centre of the volume its triangles enclose, so that a body's centre of mass is where its mass is.
class MeshCollider : public Collider {
public:
    // Three indices per triangle. Replacing the mesh rebuilds the shape before the next step.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }
    bool convex() const { return _convex; }
    void SetConvex(bool convex);

    void Serialize(FieldIO& io) override;
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override;

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
    bool _convex = false;
    Vector3 _volumeCentre;  // of the enclosed volume (zero when the triangles enclose none)

    void UpdateVolumeCentre();
    bool UsesHull() const { return _convex || partOfBody(); }
};

}  // namespace vb
