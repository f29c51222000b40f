#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace vb {

// Holds the mesh a MeshRenderer on the same object draws. In scene files "mesh" names a built-in
// shape ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad").
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    void Serialize(FieldIO& io) override;

private:
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace vb
