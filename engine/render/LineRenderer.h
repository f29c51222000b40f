#pragma once
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace vb {

// A polyline drawn as a ribbon that faces each camera; width and colour run from start to end.
// With useWorldSpace off the positions are in the object's local space.
class LineRenderer : public RenderComponent {
public:
    LineRenderer();

    const std::vector<Vector3>& positions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }
    int positionCount() const { return static_cast<int>(_positions.size()); }
    void SetPositionCount(int n) { _positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    void SetPosition(int i, const Vector3& p) {
        if (i >= 0 && i < positionCount()) _positions[i] = p;
    }
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor = Color::white(), endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    Material* material() const { return _material.get(); }
    void SetMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
    // The ribbon as last built (for a camera).
    const Mesh& mesh() const { return *_mesh; }

    Bounds worldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawCommand>& out) override;
    void Serialize(FieldIO& io) override;

private:
    std::vector<Vector3> WorldPoints() const;
    std::vector<Vector3> _positions;
    std::shared_ptr<Material> _material;
    std::shared_ptr<Mesh> _mesh;
};

}  // namespace vb
