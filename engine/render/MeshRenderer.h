#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderComponent.h"

namespace vb {

// How a scene file describes a material: shader name, colour, an optional image under data/, and
// which faces are left out ("cull": "Back" unless given; "Off" draws both sides).
struct MaterialDescription {
    std::string shader = "Standard";
    Color color = Color::white();
    std::string texture;
    CullMode cull = CullMode::Back;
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
    // Values drawn over material slot `slot`'s for this renderer only (an empty block removes them).
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot = 0);
    // The slot's block (empty when none is set).
    void GetPropertyBlock(MaterialPropertyBlock& block, int slot = 0) const;
    bool HasPropertyBlock() const { return !_blocks.empty(); }
    // What slot `slot` is drawn with: its material, or a copy with the slot's block over it.
    const Material* DrawnMaterial(int slot);

    Bounds worldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawCommand>& out) override;
    void Serialize(FieldIO& io) override;

private:
    struct SlotBlock {
        MaterialPropertyBlock block;
        MaterialPropertyBlock::Cache cache;
    };
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<SlotBlock> _blocks;  // by slot; empty while no block is set
};

}  // namespace vb
