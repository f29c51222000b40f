/*
 * Poses a mesh on the CPU, with one bone for each vertex. The source mesh is built up part by part
 * with AddRigidPart or handed over whole with SetSharedMesh; UpdateSkin then writes its posed copy
 * into a second mesh, in world space. Drawing, bounds and skinnedMesh() all go through UpdateSkin
 * first, which returns early while neither the source mesh nor a bone has changed.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace vb {

VB_COMPONENT(SkinnedMeshRenderer);

SkinnedMeshRenderer::SkinnedMeshRenderer() : _mesh(std::make_shared<Mesh>()), _skinned(std::make_shared<Mesh>()) {
    _mesh->SetName("skinned mesh");
    _skinned->SetName("posed mesh");
}

void SkinnedMeshRenderer::AddRigidPart(const Mesh& part, Transform* bone, const Matrix4x4& partToBone, int submesh) {
    int boneIndex = -1;
    // A bone used by an earlier part keeps its index, so several parts can hang on one bone.
    for (size_t i = 0; i < _bones.size(); ++i)
        if (_bones[i].get() == bone) boneIndex = static_cast<int>(i);
    if (boneIndex < 0) {
        boneIndex = static_cast<int>(_bones.size());
        _bones.emplace_back(bone);
        _bindposes.push_back(Matrix4x4::identity());
    }
    // Vertices are stored in bone space already, so this part's bindpose slot stays the identity.
    int base = _mesh->vertexCount();
    auto v = _mesh->vertices();
    auto n = _mesh->normals();
    auto uv = _mesh->uv();
    // Pads missing normals and UVs up to the vertex count, so that the entries pushed below line
    // up with the new part's vertices.
    n.resize(v.size());
    uv.resize(v.size());
    for (int i = 0; i < part.vertexCount(); ++i) {
        v.push_back(partToBone.MultiplyPoint3x4(part.vertices()[i]));
        n.push_back(i < static_cast<int>(part.normals().size()) ? partToBone.MultiplyVector(part.normals()[i]).normalized()
                                                                 : Vector3::up());
        uv.push_back(i < static_cast<int>(part.uv().size()) ? part.uv()[i] : Vector2());
        _boneOfVertex.push_back(boneIndex);
    }
    _mesh->SetVertices(std::move(v));
    _mesh->SetNormals(std::move(n));
    _mesh->SetUVs(std::move(uv));
    if (submesh >= _mesh->subMeshCount()) _mesh->SetSubMeshCount(submesh + 1);
    auto tris = _mesh->GetIndices(submesh);
    // The part's indices count from its own first vertex: with 24 vertices already in the mesh,
    // its index 3 becomes 27.
    for (int idx : part.triangles()) tris.push_back(base + idx);
    _mesh->SetTriangles(std::move(tris), submesh);
}

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh, std::vector<int> boneOfVertex,
                                        std::vector<Matrix4x4> bindposes) {
    _mesh = std::move(mesh);
    _boneOfVertex = std::move(boneOfVertex);
    _bindposes = std::move(bindposes);
    // The new mesh may carry the same version number as the old one, so the remembered number is
    // dropped.
    _meshVersion = 0;
}

void SkinnedMeshRenderer::UpdateSkin() const {
    bool changed = _meshVersion != _mesh->version() || _boneVersions.size() != _bones.size();
    if (!changed)
        for (size_t i = 0; i < _bones.size(); ++i)
            if (!_bones[i] || _bones[i]->version() != _boneVersions[i]) changed = true;
    if (!changed) return;
    std::vector<Matrix4x4> skin(_bones.size());
    _boneVersions.assign(_bones.size(), 0);
    for (size_t i = 0; i < _bones.size(); ++i) {
        Transform* b = _bones[i].get();
        Matrix4x4 bind = i < _bindposes.size() ? _bindposes[i] : Matrix4x4::identity();
        // Right to left: the bindpose takes a vertex from mesh space to the bone's space, then the
        // bone takes it to the world. A missing bone is replaced by the renderer's own transform.
        skin[i] = (b ? b->localToWorldMatrix() : transform()->localToWorldMatrix()) * bind;
        _boneVersions[i] = b ? b->version() : 0;
    }
    const auto& src = _mesh->vertices();
    const auto& srcN = _mesh->normals();
    std::vector<Vector3> v(src.size()), n(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        int bone = i < _boneOfVertex.size() ? _boneOfVertex[i] : -1;
        const Matrix4x4& m = bone >= 0 && bone < static_cast<int>(skin.size()) ? skin[bone] : transform()->localToWorldMatrix();
        v[i] = m.MultiplyPoint3x4(src[i]);
        n[i] = i < srcN.size() ? m.MultiplyVector(srcN[i]).normalized() : Vector3::up();
    }
    // Submeshes, UVs and colours are copied only when the source mesh changed; a moved bone alters
    // just positions and normals.
    if (_meshVersion != _mesh->version()) {
        _skinned->Clear();
        _skinned->SetVertices(std::move(v));
        _skinned->SetSubMeshCount(_mesh->subMeshCount());
        for (int s = 0; s < _mesh->subMeshCount(); ++s)
            _skinned->SetIndices(_mesh->GetIndices(s), _mesh->GetTopology(s), s);
        _skinned->SetUVs(_mesh->uv());
        _skinned->SetColors(_mesh->colors());
        _meshVersion = _mesh->version();
    } else {
        _skinned->SetVertices(std::move(v));
    }
    _skinned->SetNormals(std::move(n));
    _skinned->RecalculateBounds();
}

const Mesh& SkinnedMeshRenderer::skinnedMesh() const {
    UpdateSkin();
    return *_skinned;
}

Bounds SkinnedMeshRenderer::worldBounds() const {
    UpdateSkin();
    // The posed vertices are in world space, so the mesh's own bounds need no transform.
    return _skinned->bounds();
}

void SkinnedMeshRenderer::Collect(const Camera&, std::vector<DrawCommand>& out) {
    UpdateSkin();
    // Submeshes beyond the material list are not drawn: with 3 submeshes and 2 materials, only 0
    // and 1 are.
    int n = std::min(_skinned->subMeshCount(), static_cast<int>(_materials.size()));
    // The identity matrix, because the skin matrices already placed the vertices in the world; the
    // renderer's transform here would move them twice.
    for (int i = 0; i < n; ++i)
        if (_materials[i]) out.push_back({_skinned.get(), i, _materials[i].get(), Matrix4x4::identity()});
}

}  // namespace vb
