/*
 * Builds a ring of box colliders on child objects and keeps references to them in one list, which
 * the switching, trigger and material methods walk. Awake builds the ring after the fields are
 * read. Later changes to centre, radius, height, count or direction only store the value and need
 * another Build to show, while trigger and material reach the existing boxes at once. A box
 * destroyed elsewhere leaves an empty reference, so each walk tests its entries.
 */
#include "mechanics/CylinderColliderBuilder.h"

#include <string>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/debug/DeveloperTools.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Draw.h"

namespace Pellow {

VB_COMPONENT(CylinderColliderBuilder);

void CylinderColliderBuilder::Serialize(vb::FieldIO& io) {
    io("isTrigger", isTrigger);
    io("material", material);
    io("center", center);
    io("radius", radius);
    io("height", height);
    io("boxCount", boxCount);
    io("direction", direction);
    // Reading fills the fields directly, past the setters, so the values go through them once
    // more: a negative radius becomes 0 and a count of 2 becomes 4. The count must stay above zero
    // because it is a divisor later.
    if (io.reading()) {
        // As the editor clamps what a designer enters.
        SetRadius(radius);
        SetHeight(height);
        SetBoxCount(boxCount);
    }
}

void CylinderColliderBuilder::Awake() {
    // No editor here: the ring is built when the map loads.
    Build();
}

void CylinderColliderBuilder::OnEnable() { SwitchBoxes(true); }
void CylinderColliderBuilder::OnDisable() { SwitchBoxes(false); }

void CylinderColliderBuilder::SwitchBoxes(bool on) {
    for (auto& c : colliders)
        if (c) c->SetEnabled(on);
}

bool CylinderColliderBuilder::IsBuilt() const {
    for (auto& c : colliders)
        if (c) return true;
    return false;
}

void CylinderColliderBuilder::SetIsTrigger(bool trigger) {
    isTrigger = trigger;
    for (auto& c : colliders)
        if (c) c->SetIsTrigger(trigger);
}

void CylinderColliderBuilder::SetMaterial(vb::PhysicMaterial* m) {
    material = m;
    for (auto& c : colliders)
        if (c) c->SetSharedMaterial(m);
}

vb::Vector3 CylinderColliderBuilder::PointIntersection(const vb::Vector3& p1, const vb::Vector3& d1,
                                                       const vb::Vector3& p2, const vb::Vector3& d2) {
    // Solves p1 + d1 s = p2 + d2 u by crossing both sides with d2, which removes u, and projecting
    // on d1 x d2. The directions need not be unit length.
    const vb::Vector3 w = p2 - p1;
    const vb::Vector3 cross = vb::Vector3::Cross(d1, d2);
    const float denominator = cross.sqrMagnitude();
    // Parallel directions have a cross product of zero, and the division below would give no
    // usable number.
    if (denominator <= 1e-12f) return p1;
    const float s = vb::Vector3::Dot(vb::Vector3::Cross(w, d2), cross) / denominator;
    return p1 + d1 * s;
}

// Two neighbouring faces, one turned by a step from the other, meet at a corner; the distance from
// a face's middle to that corner is half the box width. With 4 boxes and radius 0.5 the step is 45
// degrees, the corner lies at (0.207, 0, 0.5), and the box is about 0.414 wide and 1 deep.
vb::Vector3 CylinderColliderBuilder::CalculateBoxSize() const {
    const float step = 180.0f / static_cast<float>(boxCount);
    const vb::Vector3 p1(0, 0, radius);
    const vb::Vector3 d1(1, 0, 0);
    const vb::Quaternion turn = vb::Quaternion::AngleAxis(step, vb::Vector3::up());
    const vb::Vector3 p2 = turn * p1;
    const vb::Vector3 d2 = turn * vb::Vector3(-1, 0, 0);
    const vb::Vector3 corner = PointIntersection(p1, d1, p2, d2);
    return {2.0f * vb::Vector3::Distance(p1, corner), height, 2.0f * radius};
}

vb::Quaternion CylinderColliderBuilder::AxisRotation() const {
    switch (direction) {
        case DirectionEnum::XAxis: return rotationXAxis;
        case DirectionEnum::ZAxis: return rotationZAxis;
        case DirectionEnum::YAxis: break;
    }
    return rotationYAxis;
}

// Half a turn is enough because each box supplies two opposite faces: 4 boxes stand at 0, 45, 90
// and 135 degrees. The step turn applies first, about the cylinder's own axis, and AxisRotation
// then tilts the whole ring.
void CylinderColliderBuilder::Build() {
    Clean();
    const vb::Vector3 size = CalculateBoxSize();
    const float step = 180.0f / static_cast<float>(boxCount);
    for (int i = 0; i < boxCount; ++i)
        CreateBoxCollider(i + 1, size, AxisRotation() * vb::Quaternion::AngleAxis(step * i, vb::Vector3::up()));
}

void CylinderColliderBuilder::CreateBoxCollider(int number, const vb::Vector3& size, const vb::Quaternion& rotation) {
    vb::GameObject* go = vb::GameObject::Create("CylinderBox (" + std::to_string(number) + ")", gameObject()->scene());
    go->SetLayer(gameObject()->layer());
    auto* box = go->AddComponent<vb::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(isTrigger);
    box->SetSharedMaterial(material);
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPositionAndRotation(center, rotation);
    // A ring built while this component is off starts switched off; OnEnable turns it on later.
    if (!isActiveAndEnabled()) box->SetEnabled(false);
    colliders.emplace_back(box);
}

void CylinderColliderBuilder::Clean() {
    // Destroying at once, with the whole child object, keeps the old boxes from overlapping the
    // new ones when Build goes on.
    for (auto& c : colliders)
        if (vb::BoxCollider* box = c.get()) vb::DestroyImmediate(box->gameObject());
    colliders.clear();
}

void CylinderColliderBuilder::Update() {
    if (!vb::DeveloperTools::Allowed()) return;
    // Design aid: each box's placement (its centre and size, drawn level).
    const vb::Color color = IsBuilt() ? colorGizmosBuilded : colorGizmosBuilding;
    for (auto& c : colliders)
        if (vb::BoxCollider* box = c.get()) vb::Draw::WireBox(box->bounds().center(), box->bounds().size(), color);
}

}  // namespace Pellow
