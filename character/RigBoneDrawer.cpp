/*
 * Gives each bone shape found in this object's hierarchy a child object with a primitive mesh when
 * the component awakes. Place picks the primitive and turns the shape's measures into a local
 * scale and offset; the child then follows its bone by parenting alone, with no update per frame.
 * Shapes added after Awake get no mesh.
 */
#include "character/RigBoneDrawer.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/puppet/BoneShape.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Pellow {

VB_COMPONENT(RigBoneDrawer);

namespace {
// The built-in capsule is 1 wide and 2 tall along Y, the sphere and cube 1 across.
void Place(const vb::BoneShape& s, vb::Transform* t, vb::PrimitiveType& type) {
    vb::Vector3 axis = s.direction == 0 ? vb::Vector3::right() : s.direction == 2 ? vb::Vector3::forward() : vb::Vector3::up();
    switch (s.shape) {
        case vb::BoneShapeType::Capsule:
            type = vb::PrimitiveType::Capsule;
            t->SetLocalRotation(vb::Quaternion::FromToRotation(vb::Vector3::up(), axis));
            // Y is halved because the capsule mesh is 2 tall: radius 0.1 and height 0.5 give the
            // scale (0.2, 0.25, 0.2). A height below the diameter is raised to it, so height 0.1
            // gives Y 0.1, a ball.
            t->SetLocalScale({s.radius * 2, std::max(s.height, s.radius * 2) * 0.5f, s.radius * 2});
            break;
        case vb::BoneShapeType::Sphere:
            type = vb::PrimitiveType::Sphere;
            t->SetLocalScale(vb::Vector3::one() * s.radius * 2);
            break;
        case vb::BoneShapeType::Box:
            type = vb::PrimitiveType::Cube;
            t->SetLocalScale(s.size);
            break;
    }
    t->SetLocalPosition(s.center);
}
}  // namespace

void RigBoneDrawer::Awake() {
    for (vb::BoneShape* shape : gameObject()->GetComponentsInChildren<vb::BoneShape>(true)) {
        vb::GameObject* go = vb::GameObject::Create(shape->gameObject()->name() + "Mesh", gameObject()->scene());
        go->transform()->SetParent(shape->transform(), false);
        vb::PrimitiveType type = vb::PrimitiveType::Capsule;
        Place(*shape, go->transform(), type);
        go->AddComponent<vb::MeshFilter>()->SetMesh(vb::Mesh::GetPrimitive(type));
        // One material per bone, since each carries its shape's own colour.
        auto material = std::make_shared<vb::Material>("Standard");
        material->SetColor(shape->color);
        go->AddComponent<vb::MeshRenderer>()->SetMaterial(material);
        ++_meshCount;
    }
}

}  // namespace Pellow
