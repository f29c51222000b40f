#include "engine/slice/ObjectSlicer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slice/MeshSlicer.h"

namespace vb {

VB_COMPONENT(ObjectSlicer);

int ObjectSlicer::NewSliceId() {
    static int next = 0;
    return ++next;
}

bool ObjectSlicer::Slice(const Plane& worldPlane, int sliceId, const Completion& done) {
    if (sliceId == _lastSliceId) return false;
    _lastSliceId = sliceId;
    SliceOutcome outcome;
    auto* filter = GetComponent<MeshFilter>();
    const Vector3 n = worldPlane.normal();
    if (!filter || !filter->mesh() || n.sqrMagnitude() < 1e-10f) {
        if (done) done(outcome);
        return true;
    }
    // The plane in the mesh's frame: a point on it brought in, and the normal by the transpose of the
    // object's linear map (right for any scale).
    Transform* t = transform();
    Vector3 localPoint = t->InverseTransformPoint(n * -worldPlane.distance());
    Vector3 localNormal(Vector3::Dot(t->TransformVector(Vector3::right()), n),
                        Vector3::Dot(t->TransformVector(Vector3::up()), n),
                        Vector3::Dot(t->TransformVector(Vector3::forward()), n));
    MeshSlicer::Halves halves;
    if (localNormal.sqrMagnitude() < 1e-12f || !MeshSlicer::Cut(*filter->mesh(), Plane(localNormal, localPoint), halves)) {
        if (done) done(outcome);
        return true;
    }
    // The copy is made from the object, so it carries everything the object does. Both colliders are rebuilt
    // from their halves, so the source's collider mesh is left out of the copying (it is most of the work).
    auto* collider = GetComponent<MeshCollider>();
    std::vector<Vector3> colliderVertices;
    std::vector<int> colliderTriangles;
    if (collider) {
        colliderVertices = collider->vertices();
        colliderTriangles = collider->triangles();
        collider->SetMesh({}, {});
    }
    GameObject* copy = Instantiate(gameObject(), t->parent());
    if (!copy) {
        if (collider) collider->SetMesh(std::move(colliderVertices), std::move(colliderTriangles));
        if (done) done(outcome);
        return true;
    }
    copy->transform()->SetPositionAndRotation(t->position(), t->rotation());
    if (auto* slicer = copy->GetComponent<ObjectSlicer>()) {
        slicer->_lastSliceId = sliceId;
        slicer->_cutMaterial = _cutMaterial;
    }
    TakeHalf(gameObject(), halves.negative);
    TakeHalf(copy, halves.positive);
    if (auto* body = GetComponent<Rigidbody>())
        if (auto* copyBody = copy->GetComponent<Rigidbody>(); copyBody && !body->isKinematic()) {
            copyBody->SetVelocity(body->velocity());
            copyBody->SetAngularVelocity(body->angularVelocity());
        }
    outcome.sliced = true;
    outcome.negativeObject = gameObject();
    outcome.positiveObject = copy;
    outcome.negativeRenderer = GetComponent<MeshRenderer>();
    outcome.positiveRenderer = copy->GetComponent<MeshRenderer>();
    if (done) done(outcome);
    return true;
}

void ObjectSlicer::TakeHalf(GameObject* object, const std::shared_ptr<Mesh>& half) const {
    if (auto* filter = object->GetComponent<MeshFilter>()) filter->SetMesh(half);
    if (auto* renderer = object->GetComponent<MeshRenderer>()) {
        // One material per source submesh (the last one repeated where the renderer has fewer), then the cut.
        std::vector<std::shared_ptr<Material>> materials = renderer->materials();
        const size_t sourceSubmeshes = static_cast<size_t>(half->subMeshCount() - 1);
        std::shared_ptr<Material> last = materials.empty() ? nullptr : materials.back();
        materials.resize(sourceSubmeshes, last);
        materials.push_back(_cutMaterial ? _cutMaterial : last);
        renderer->SetMaterials(std::move(materials));
    }
    if (auto* collider = object->GetComponent<MeshCollider>()) {
        collider->SetMesh(half->vertices(), half->triangles());
        collider->SetConvex(true);
    }
    if (auto* body = object->GetComponent<Rigidbody>()) body->WakeUp();
}

}  // namespace vb
