/*
 * Pairs the submeshes of the MeshFilter's mesh with material slots by index and emits a draw
 * command for each pair that has a material. Property blocks sit in a second list indexed by the
 * same slots, and DrawnMaterial lays a slot's block over its material when commands are collected.
 * Serialize writes materials both as descriptions and as instance ids; reading takes the shared
 * materials when every id resolves, else builds new ones from the descriptions.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/DataPath.h"
#include "engine/core/Log.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace vb {

VB_COMPONENT(MeshRenderer);

void MaterialDescription::Serialize(FieldIO& io) {
    io("shader", shader);
    io("color", color);
    io("texture", texture);
    // Written only when it is not the default, so files of one-sided surfaces stay as they were.
    if (io.reading() || cull != CullMode::Back) io("cull", cull);
}

std::shared_ptr<Material> MaterialDescription::Build() const {
    auto m = std::make_shared<Material>(shader);
    m->SetColor(color);
    if (cull != CullMode::Back) m->SetCullMode(cull);
    // A texture that cannot be resolved or loaded leaves the material without one, and the
    // material is still returned. An unresolved path is logged with the text Join left in error.
    if (!texture.empty()) {
        std::string error;
        std::string path = DataPath::Join(Application::dataPath(), "", texture, "", &error);
        if (path.empty())
            Log::Error("Material texture " + error);
        else if (auto t = Texture2D::Load(path))
            m->SetMainTexture(t);
    }
    return m;
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> material) {
    // Slot 0 alone changes, and a property block set on it stays in force over the new material.
    if (_materials.empty()) _materials.push_back(std::move(material));
    else _materials[0] = std::move(material);
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (slot < 0) return;
    // The list grows to reach the slot: a first block for slot 2 makes three entries, the first
    // two with default blocks.
    if (static_cast<int>(_blocks.size()) <= slot) _blocks.resize(slot + 1);
    _blocks[slot].block = block;
    _blocks[slot].cache = {};
    // Once no block holds a value the whole list goes, so HasPropertyBlock turns false and Collect
    // takes the materials directly again.
    bool any = false;
    for (auto& b : _blocks) any = any || !b.block.isEmpty();
    if (!any) _blocks.clear();
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& block, int slot) const {
    block = slot >= 0 && slot < static_cast<int>(_blocks.size()) ? _blocks[slot].block : MaterialPropertyBlock{};
}

const Material* MeshRenderer::DrawnMaterial(int slot) {
    if (slot < 0 || slot >= static_cast<int>(_materials.size()) || !_materials[slot]) return nullptr;
    // Slots past the end of the block list have no block, so the shared material itself is drawn.
    if (slot >= static_cast<int>(_blocks.size())) return _materials[slot].get();
    return _blocks[slot].block.Apply(*_materials[slot], _blocks[slot].cache);
}

Bounds MeshRenderer::worldBounds() const {
    auto* filter = GetComponent<MeshFilter>();
    // Without a mesh the bounds shrink to a point at the object's position.
    if (!filter || !filter->mesh()) return Bounds(transform()->position(), Vector3::zero());
    return GeometryUtility::TransformBounds(filter->mesh()->bounds(), transform()->localToWorldMatrix());
}

void MeshRenderer::Collect(const Camera&, std::vector<DrawCommand>& out) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh()) return;
    const Mesh* mesh = filter->mesh().get();
    // With 3 submeshes and 2 materials, submeshes 0 and 1 are drawn; with 1 submesh and 2
    // materials, the second material goes unused.
    int n = std::min(mesh->subMeshCount(), static_cast<int>(_materials.size()));
    for (int i = 0; i < n; ++i) {
        if (!_materials[i]) continue;
        const Material* drawn = _blocks.empty() ? _materials[i].get() : DrawnMaterial(i);
        out.push_back({mesh, i, drawn, transform()->localToWorldMatrix()});
    }
}

void MeshRenderer::Serialize(FieldIO& io) {
    RenderComponent::Serialize(io);
    // Written only when set, so files of renderers that move stay as they were.
    bool isStatic = this->isStatic();
    if (io.reading() || isStatic) io("static", isStatic);
    SetStatic(isStatic);
    bool merged = mergedWithParent();
    if (io.reading() || merged) io("mergedWithParent", merged);
    SetMergedWithParent(merged);
    // Files describe materials; copies made in play (Instantiate) share the very materials by id.
    std::vector<MaterialDescription> descs;
    std::vector<int64_t> ids;
    if (!io.reading())
        for (auto& m : _materials) {
            MaterialDescription d;
            if (m) {
                d.shader = m->shader()->name();
                d.color = m->color();
                if (auto t = m->mainTexture()) d.texture = t->name();
                d.cull = m->cullMode();
            }
            // An empty slot adds a default description and an id of 0, so both lists stay in step
            // with the slot numbers.
            descs.push_back(d);
            ids.push_back(m ? m->GetInstanceID() : 0);
        }
    io("materials", descs);
    io("materialIds", ids);
    if (!io.reading()) return;
    std::vector<std::shared_ptr<Material>> shared;
    for (int64_t id : ids)
        if (auto* m = dynamic_cast<Material*>(Object::FindByInstanceID(id)); m && !m->weak_from_this().expired())
            shared.push_back(m->shared_from_this());
    // All or nothing: the found materials are packed together, so with 3 ids and 2 found the slot
    // numbers could shift, and all three are built from the descriptions instead. When both lists
    // are empty, the current materials stay.
    if (!ids.empty() && shared.size() == ids.size()) {
        _materials = std::move(shared);
    } else if (!descs.empty()) {
        _materials.clear();
        for (auto& d : descs) _materials.push_back(d.Build());
    }
}

}  // namespace vb
