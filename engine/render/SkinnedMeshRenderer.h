#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponent.h"

namespace vb {

class Transform;

// A mesh whose vertices each follow one bone transform rigidly (a humanoid built of parts). Each
// vertex i moves with bones[boneOfVertex[i]]: world = bone.localToWorld x bindpose x vertex, where
// the bindpose maps mesh space into the bone's space as it was when bound.
class SkinnedMeshRenderer : public RenderComponent {
public:
    SkinnedMeshRenderer();

    // Appends a part that follows `bone`, placed at `partToBone` in the bone's space; its triangles
    // go to `submesh` (material index). Builds the shared mesh, bones and bindposes as it goes.
    void AddRigidPart(const Mesh& part, Transform* bone, const Matrix4x4& partToBone = Matrix4x4::identity(),
                      int submesh = 0);

    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    // A mesh with its bone per vertex and bindposes (one per bone) set directly.
    void SetSharedMesh(std::shared_ptr<Mesh> mesh, std::vector<int> boneOfVertex, std::vector<Matrix4x4> bindposes);
    const std::vector<Ref<Transform>>& bones() const { return _bones; }
    void SetBones(std::vector<Ref<Transform>> bones) { _bones = std::move(bones); }
    const std::vector<std::shared_ptr<Material>>& materials() const { return _materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> m) { _materials = std::move(m); }
    void SetMaterial(std::shared_ptr<Material> m) { _materials.assign(1, std::move(m)); }
    // The posed mesh in world space, as last updated.
    const Mesh& skinnedMesh() const;

    Bounds worldBounds() const override;
    void Collect(const Camera& camera, std::vector<DrawCommand>& out) override;

private:
    void UpdateSkin() const;
    std::shared_ptr<Mesh> _mesh;
    std::vector<int> _boneOfVertex;
    std::vector<Matrix4x4> _bindposes;
    std::vector<Ref<Transform>> _bones;
    std::vector<std::shared_ptr<Material>> _materials;
    mutable std::shared_ptr<Mesh> _skinned;
    mutable std::vector<uint64_t> _boneVersions;
    mutable uint64_t _meshVersion = 0;
};

}  // namespace vb
