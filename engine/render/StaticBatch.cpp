#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawLists.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace vb {

namespace {

const Mesh* MeshOf(const MeshRenderer& r) {
    auto* filter = r.GetComponent<MeshFilter>();
    return filter ? filter->mesh().get() : nullptr;
}

// The version merged whole: a coarser one that departs nowhere (the plane's two triangles), else the mesh.
const Mesh& MergedVersion(const Mesh& mesh, int slot) {
    const Mesh* best = &mesh;
    for (const Mesh::Lod& lod : mesh.lods())
        if (lod.mesh && lod.departure <= 0 && slot < lod.mesh->subMeshCount()) best = lod.mesh.get();
    return *best;
}

bool SamePlacement(const Matrix4x4& a, const Matrix4x4& b) { return std::equal(a.data(), a.data() + 16, b.data()); }

}  // namespace

StaticBatch::StaticBatch(std::shared_ptr<Material> material, int layer, bool castShadows, bool receiveShadows,
                         Transform* anchor)
    : _material(std::move(material)), _mesh(std::make_shared<Mesh>()), _anchor(anchor), _anchored(anchor != nullptr),
      _layer(layer), _castShadows(castShadows), _receiveShadows(receiveShadows) {}

Matrix4x4 StaticBatch::PlacementOf(const MeshRenderer& renderer) const {
    const Transform* t = renderer.transform();
    if (!_anchored) return t->localToWorldMatrix();
    // From its own fields, so that the anchor moving changes nothing here.
    return Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
}

Bounds StaticBatch::bounds() const {
    if (!_anchored) return _bounds;
    Transform* anchor = _anchor.get();
    return anchor ? GeometryUtility::TransformBounds(_bounds, anchor->localToWorldMatrix()) : Bounds();
}

StaticBatch::~StaticBatch() {
    for (Piece& p : _pieces) Release(p);
}

void StaticBatch::Add(MeshRenderer& renderer, int slot) {
    Piece p;
    p.renderer = &renderer;
    p.slot = slot;
    p.mesh = MeshOf(renderer);
    p.meshVersion = p.mesh ? p.mesh->version() : 0;
    p.material = renderer.materials()[slot].get();
    p.materialVersion = p.material->version();
    p.transformVersion = renderer.transform()->version();
    p.placement = PlacementOf(renderer);
    p.size = renderer.worldBounds().size().magnitude();
    renderer.SetStaticBatch(this);
    // Small pieces first, the ground and the walls last: in one draw the triangles go in order, and
    // what is big lies mostly behind what stands on it, so its hidden pixels fail the depth test
    // instead of being shaded and then covered.
    auto at = std::upper_bound(_pieces.begin(), _pieces.end(), p.size,
                               [](float size, const Piece& q) { return size < q.size; });
    _pieces.insert(at, std::move(p));
    _dirty = true;
}

void StaticBatch::Release(Piece& piece) {
    if (MeshRenderer* r = piece.renderer.get(); r && r->staticBatch() == this) r->SetStaticBatch(nullptr);
    piece.renderer.Reset();
}

bool StaticBatch::Refresh() {
    bool changed = _dirty;
    for (Piece& p : _pieces) {
        MeshRenderer* r = p.renderer.get();
        if (!r) {
            changed = changed || p.shown;
            p.shown = false;
            continue;
        }
        Transform* t = r->transform();
        const bool anchorLost = _anchored && (!_anchor || t->parent() != _anchor.get());
        if (anchorLost || _anchored || t->version() != p.transformVersion) {
            // Marked as moved but standing where it stood (a parent set to the same place) still stays.
            if (anchorLost || !SamePlacement(PlacementOf(*r), p.placement)) {
                Release(p);
                changed = changed || p.shown;
                p.shown = false;
                continue;
            }
            p.transformVersion = t->version();
        }
        const Mesh* mesh = MeshOf(*r);
        const auto& materials = r->materials();
        const bool same = mesh == p.mesh && mesh && mesh->version() == p.meshVersion &&
                          p.slot < static_cast<int>(materials.size()) && materials[p.slot].get() == p.material &&
                          p.material->version() == p.materialVersion && !r->HasPropertyBlock() &&
                          r->castShadows() == _castShadows && r->receiveShadows() == _receiveShadows &&
                          r->gameObject()->layer() == _layer && (_anchored ? r->mergedWithParent() : r->isStatic());
        if (!same) {
            Release(p);
            changed = changed || p.shown;
            p.shown = false;
            continue;
        }
        const bool shown = r->isActiveAndEnabled();
        if (shown != p.shown) changed = true;
        p.shown = shown;
    }
    _pieces.erase(std::remove_if(_pieces.begin(), _pieces.end(), [](const Piece& p) { return !p.renderer; }),
                  _pieces.end());
    if (changed) Merge();
    _dirty = false;
    return !_pieces.empty();
}

void StaticBatch::Merge() {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<int> triangles;
    // Every piece whole first, in the pieces' order, so that a view taking no coarser version draws
    // one run of indices; then the pieces' coarser versions, for views that take them.
    auto append = [&](const Piece& p, const Mesh& mesh) {
        const std::vector<int>& indices = mesh.GetIndices(p.slot);
        const size_t n = mesh.vertices().size();
        const int base = static_cast<int>(vertices.size());
        const Matrix4x4& m = p.placement;
        // Normals through the inverse transpose, as a draw of the piece on its own turns them.
        const Matrix4x4 inv = m.inverse();
        const bool hasN = mesh.normals().size() == n, hasUV = mesh.uv().size() == n, hasC = mesh.colors().size() == n;
        const Color tint = p.material->color();
        for (size_t i = 0; i < n; ++i) {
            vertices.push_back(m.MultiplyPoint3x4(mesh.vertices()[i]));
            Vector3 nm;
            if (hasN) {
                const Vector3& v = mesh.normals()[i];
                nm = Vector3(inv(0, 0) * v.x + inv(1, 0) * v.y + inv(2, 0) * v.z,
                             inv(0, 1) * v.x + inv(1, 1) * v.y + inv(2, 1) * v.z,
                             inv(0, 2) * v.x + inv(1, 2) * v.y + inv(2, 2) * v.z);
            }
            normals.push_back(nm);
            uvs.push_back(hasUV ? mesh.uv()[i] : Vector2());
            colors.push_back(hasC ? Color(mesh.colors()[i].r * tint.r, mesh.colors()[i].g * tint.g,
                                          mesh.colors()[i].b * tint.b, mesh.colors()[i].a * tint.a)
                                  : tint);
        }
        // A mirrored placement turns the winding around; in world space it has to be turned back.
        const float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                          m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                          m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
        const int first = static_cast<int>(triangles.size());
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            triangles.push_back(base + indices[i]);
            if (det < 0) {
                triangles.push_back(base + indices[i + 2]);
                triangles.push_back(base + indices[i + 1]);
            } else {
                triangles.push_back(base + indices[i + 1]);
                triangles.push_back(base + indices[i + 2]);
            }
        }
        const int count = static_cast<int>(triangles.size()) - first;
        return Version{first, count, 0.0f, mesh.closedTriangles(p.slot) * 3 >= count};
    };
    bool anyBounds = false;
    for (Piece& p : _pieces) {
        p.versions.clear();
        p.versionOfLod.clear();
        if (!p.shown || !p.mesh) continue;
        p.versions.push_back(append(p, MergedVersion(*p.mesh, p.slot)));
        p.box = GeometryUtility::TransformBounds(p.mesh->bounds(), p.placement);
        anyBounds = true;
    }
    const size_t wholeIndices = triangles.size();
    for (Piece& p : _pieces) {
        if (p.versions.empty()) continue;
        const float scale = LargestScale(p.placement);
        for (const Mesh::Lod& lod : p.mesh->lods()) {
            if (!lod.mesh || lod.departure <= 0 || p.slot >= lod.mesh->subMeshCount()) {
                p.versionOfLod.push_back(0);  // the whole version stands for it
                continue;
            }
            Version v = append(p, *lod.mesh);
            v.departure = lod.departure * scale;
            p.versionOfLod.push_back(static_cast<int>(p.versions.size()));
            p.versions.push_back(v);
        }
    }
    _shownTriangles = wholeIndices / 3;
    // The coarser versions in a second submesh that follows the first: a plain draw of the first
    // (one without runs) draws every piece whole.
    std::vector<int> coarser(triangles.begin() + static_cast<std::ptrdiff_t>(wholeIndices), triangles.end());
    triangles.resize(wholeIndices);
    _mesh->Clear();
    _mesh->SetVertices(std::move(vertices));
    _mesh->SetNormals(std::move(normals));
    _mesh->SetUVs(std::move(uvs));
    _mesh->SetColors(std::move(colors));
    _mesh->SetSubMeshCount(2);
    _mesh->SetTriangles(std::move(triangles), 0);
    _mesh->SetTriangles(std::move(coarser), 1);
    _mesh->SetSettled();
    _bounds = Bounds();
    if (anyBounds) {
        // The box of what is drawn, not of every vertex kept: the coarser versions lie within it.
        Bounds b = _pieces.front().box;
        bool first = true;
        for (const Piece& p : _pieces) {
            if (p.versions.empty()) continue;
            if (first) b = p.box;
            else b.Encapsulate(p.box);
            first = false;
        }
        _bounds = b;
    }
}

bool StaticBatch::Select(const std::function<int(const Piece&)>& choose, float insetScale,
                         std::vector<IndexRange>& out) const {
    bool coarser = false;
    for (const Piece& p : _pieces) {
        if (p.versions.empty()) continue;
        const int v = choose(p);
        if (v < 0 || v >= static_cast<int>(p.versions.size())) continue;
        coarser = coarser || v > 0;
        const Version& version = p.versions[static_cast<size_t>(v)];
        const float inset = version.departure * insetScale;
        // Runs that follow on from one another go as one.
        IndexRange* last = out.empty() ? nullptr : &out.back();
        if (last && last->first + last->count == version.first && last->closed == version.closed && last->inset == inset)
            last->count += version.count;
        else
            out.push_back({version.first, version.count, version.closed, inset});
    }
    return coarser;
}

bool StaticBatch::SelectInView(const std::array<Plane, 6>& planes, const Matrix4x4& viewProjection,
                               float pixelsPerUnit, float lodPixelError, std::vector<IndexRange>& out,
                               int& culled) const {
    const Transform* anchor = _anchor.get();
    const Matrix4x4 toWorld = anchor ? anchor->localToWorldMatrix() : Matrix4x4::identity();
    return Select([&](const Piece& p) {
        const Matrix4x4 model = anchor ? toWorld * p.placement : p.placement;
        const Bounds b = anchor ? GeometryUtility::TransformBounds(p.box, toWorld) : p.box;
        if (!GeometryUtility::TestPlanesAABB(planes, b)) {
            ++culled;
            return -1;
        }
        if (lodPixelError <= 0 || p.mesh->lods().empty()) return 0;
        const Mesh::Lod* lod =
            CoarserVersion(*p.mesh, p.slot, model, LargestScale(model), viewProjection, pixelsPerUnit, lodPixelError);
        const size_t at = lod ? static_cast<size_t>(lod - p.mesh->lods().data()) : p.versionOfLod.size();
        return at < p.versionOfLod.size() ? p.versionOfLod[at] : 0;
    }, anchor ? LargestScale(toWorld) : 1.0f, out);
}

bool StaticBatch::SelectCasting(const std::vector<bool>& reaches, float allowed, std::vector<IndexRange>& out) const {
    const Transform* anchor = _anchor.get();
    const float anchorScale = anchor ? LargestScale(anchor->localToWorldMatrix()) : 1.0f;
    const Piece* first = _pieces.data();
    return Select([&](const Piece& p) {
        const size_t i = static_cast<size_t>(&p - first);
        if (i >= reaches.size() || !reaches[i]) return -1;
        if (allowed < 0) return 0;
        for (size_t l = p.versionOfLod.size(); l-- > 0;)
            if (p.versions[static_cast<size_t>(p.versionOfLod[l])].departure * anchorScale <= allowed)
                return p.versionOfLod[l];
        return 0;
    }, anchorScale, out);
}

DrawCommand StaticBatch::Command() const {
    DrawCommand c;
    c.mesh = _mesh.get();
    c.material = _material.get();
    c.receiveShadows = _receiveShadows;
    c.tinted = true;
    // Sorted by the middle of its box, as a piece that size drawn alone is by its placement: the
    // ground and the walls round a view go after what stands in front of them.
    if (Transform* anchor = _anchor.get()) c.model = anchor->localToWorldMatrix();
    c.sortPoint = bounds().center();
    c.hasSortPoint = true;
    return c;
}

}  // namespace vb
