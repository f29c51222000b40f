/*
 * Builds a drawable object in one call: the mesh for the shape gives both the object's name and
 * its geometry, and each call makes a new material, so recolouring one object leaves the others
 * alone.
 */
#include "engine/render/Primitive.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace vb {

GameObject* Primitive::Create(PrimitiveType type, const Color& color, Scene* scene) {
    const auto& mesh = Mesh::GetPrimitive(type);
    GameObject* go = GameObject::Create(mesh->name(), scene);
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto material = std::make_shared<Material>("Standard");
    material->SetColor(color);
    go->AddComponent<MeshRenderer>()->SetMaterial(material);
    return go;
}

}  // namespace vb
