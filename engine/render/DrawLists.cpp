#include "engine/render/DrawLists.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/StaticBatching.h"

namespace vb {

namespace {

// What draws must share to go in one instanced draw, but for their materials (SameMaterial).
struct InstanceKey {
    const Mesh* mesh;
    int submesh;
    bool receiveShadows, tinted, mirrored;
    float inset;
    bool operator==(const InstanceKey&) const = default;
};

// Whether two materials draw alike: every renderer loaded from a scene has a material of its own,
// so that most identical looks are different materials. Into the shadow map's depth only the cut
// goes.
bool SameMaterial(const Material& a, const Material& b, bool depthOnly) {
    if (&a == &b) return true;
    if (depthOnly) {
        for (const char* name : {"sliceCentre", "sliceNormal"}) {
            auto ia = a.vectors().find(name), ib = b.vectors().find(name);
            if ((ia == a.vectors().end()) != (ib == b.vectors().end())) return false;
            if (ia != a.vectors().end() && !(ia->second == ib->second)) return false;
        }
        return true;
    }
    return a.color() == b.color() && StaticBatching::SameLookButColour(a, b);  // the cull is among its floats
}

}  // namespace

// The largest factor by which a placement stretches lengths.
float LargestScale(const Matrix4x4& model) {
    float scale = 0;
    for (int c = 0; c < 3; ++c) {
        const Vector4 axis = model.GetColumn(c);
        scale = std::max(scale, std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z));
    }
    return scale;
}

bool Mirrored(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
               m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) <
           0;
}

// Gathers the draws `gathers` takes of one mesh, submesh and look (and, but for the shadow map's
// depth, one shadow mode, inset and winding) into the first of them, drawn instanced at every
// placement; the others keep their places. Only for draws whose order among the rest makes no
// difference to the picture: opaque ones under the depth test, or depth alone. `placements` holds
// the instanced draws' placements until they are drawn.
void GatherInstances(std::vector<Sorted>& list, bool depthOnly, const std::function<bool(const Sorted&)>& gathers,
                     std::vector<Matrix4x4>& placements) {
    std::vector<Sorted> out;
    std::vector<std::vector<size_t>> members;
    std::vector<std::pair<InstanceKey, size_t>> heads;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const DrawCommand& c = list[i].cmd;
        if (gathers(list[i])) {
            // Mirrored placements apart in the shadow map too: its closed solids cull by their winding.
            const InstanceKey key{c.mesh, c.submesh, !depthOnly && c.receiveShadows, !depthOnly && c.tinted,
                                  Mirrored(c.model), depthOnly ? 0.0f : c.inset};
            auto head = std::find_if(heads.begin(), heads.end(), [&](const auto& h) {
                return h.first == key && SameMaterial(*out[h.second].cmd.material, *c.material, depthOnly);
            });
            if (head != heads.end()) {
                members[head->second].push_back(i);
                continue;
            }
            heads.emplace_back(key, out.size());
        }
        out.push_back(list[i]);
        members.push_back({i});
    }
    if (out.size() == list.size()) return;
    size_t total = 0;
    for (const auto& m : members)
        if (m.size() > 1) total += m.size();
    placements.clear();
    placements.reserve(total);  // never grows past this: the draws point into it
    for (size_t j = 0; j < out.size(); ++j) {
        if (members[j].size() < 2) continue;
        out[j].cmd.instances = placements.data() + placements.size();
        out[j].cmd.instanceCount = static_cast<int>(members[j].size());
        for (size_t i : members[j]) placements.push_back(list[i].cmd.model);
    }
    list.swap(out);
}

int TrianglesOf(const DrawCommand& cmd) {
    if (!cmd.ranges) return static_cast<int>(cmd.mesh->GetIndices(cmd.submesh).size() / 3);
    int indices = 0;
    for (int i = 0; i < cmd.rangeCount; ++i) indices += cmd.ranges[i].count;
    return indices / 3;
}

// The coarser version of a mesh a camera draws, if any: the coarsest whose departure from the
// shape, seen where the mesh's bounding sphere comes nearest the camera, stays within `allowed`
// pixels. `pixelsPerUnit`: how many pixels a unit across the view spans at clip w of 1.
const Mesh::Lod* CoarserVersion(const Mesh& mesh, int submesh, const Matrix4x4& model, float scale,
                                const Matrix4x4& viewProjection, float pixelsPerUnit, float allowed) {
    const std::vector<Mesh::Lod>& lods = mesh.lods();
    if (lods.empty() || allowed <= 0) return nullptr;
    const Vector3 centre = model.MultiplyPoint3x4(mesh.bounds().center());
    const float radius = mesh.bounds().extents().magnitude() * scale;
    const Vector4 w = viewProjection.GetRow(3);
    const float nearest = w.x * centre.x + w.y * centre.y + w.z * centre.z + w.w -
                          radius * std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
    // Bounds about the camera's plane or round the camera take only versions that depart nowhere.
    const float reach = nearest > 1e-4f ? allowed * nearest : 0.0f;
    for (auto it = lods.rbegin(); it != lods.rend(); ++it)
        if (it->mesh && submesh < it->mesh->subMeshCount() && it->departure * scale * pixelsPerUnit <= reach)
            return &*it;
    return nullptr;
}

}  // namespace vb
