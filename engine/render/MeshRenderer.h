#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"

namespace vb {

// How a scene file describes a material: shader name, colour, and an optional image under data/.
struct MaterialDescription {
    std::string shader = "Standard";
    Color color = Color::white();
    std::string texture;
    void Serialize(FieldIO& io);
    std::shared_ptr<Material> Build() const;
};

// Draws the MeshFilter's mesh on the same object, submesh i with material i (submeshes without a
// material are not drawn).
class MeshRenderer : public RenderComponent {
public:
    const std::vector<std::shared_ptr<Material>>& materials() const { return _materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { _materials = std::move(materials); }
    // The first material (nothing when there is none).
    Material* material() const { return _materials.empty() ? nullptr : _materials.front().get(); }
    void SetMaterial(std::shared_ptr<Material> material);

    Bounds worldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawCommand>& out) override;
    void Serialize(FieldIO& io) override;

private:
    std::vector<std::shared_ptr<Material>> _materials;
};

}  // namespace vb
