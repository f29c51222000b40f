/*
 * Holds what a portal needs to carry a body across: the point tested against the screen, the solid
 * colliders and their bounding sphere, a graphics-only clone, and the material lists of object and
 * clone. Awake gathers the colliders, and the reset subscription follows enable and disable.
 * EnterPortalThreshold shows the clone; ExitPortalThreshold and OnReset hide it and clear the cut.
 * A subclass fills _originalMaterials and sets up the clone before the first threshold, since both
 * material lists start empty.
 */
#include "rendering/portals/PortalTraveller.h"

#include <functional>

#include "character/CharacterUtils.h"
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "rendering/portals/Portal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Draw.h"
#include "engine/render/Material.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/DebugConfig.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Pellow {

void PortalTraveller::Serialize(vb::FieldIO& io) {
    io("_rigidBody", _rigidBody);
    io("_graphicsObject", _graphicsObject);
    io("_centerTransform", _centerTransform);
}

void PortalTraveller::Awake() {
    _colliders.clear();
    // Gathered once, so a collider added after Awake is not counted. One destroyed later stays in
    // this list as an empty reference, which Colliders() skips.
    for (vb::Collider* c : gameObject()->GetComponentsInChildren<vb::Collider>(true))
        if (!c->isTrigger()) _colliders.emplace_back(c);
    _collidersKnown = true;
}

void PortalTraveller::OnEnable() { _reset.Subscribe(this, [this] { OnReset(); }); }

void PortalTraveller::OnDisable() { _reset.Unsubscribe(); }

vb::Transform* PortalTraveller::Point() const {
    if (vb::Transform* centre = _centerTransform.get()) return centre;
    return transform();
}

std::vector<vb::Collider*> PortalTraveller::Colliders() const {
    std::vector<vb::Collider*> out;
    for (auto& c : _colliders)
        if (vb::Collider* collider = c.get()) out.push_back(collider);
    return out;
}

// The frame number lets a caller tell a teleport of this frame from an older one; it is -1 until
// the first.
void PortalTraveller::MarkTeleported() { _teleportedFrame = vb::Time::frameCount(); }

// The base version moves the transform only and leaves velocities alone. A traveller whose body
// has speed to keep needs MoveBodyThrough from its own override.
void PortalTraveller::Teleport(Portal* /*fromPortal*/, Portal* /*toPortal*/, const vb::Vector3& position,
                               const vb::Quaternion& rotation) {
    transform()->SetPositionAndRotation(position, rotation);
    MarkTeleported();
}

void PortalTraveller::EnterPortalThreshold() {
    if (vb::GameObject* clone = _graphicsObject.get()) clone->SetActive(true);
}

void PortalTraveller::ClearCut(const Materials& materials) {
    for (auto& m : materials)
        if (m) m->SetVector("sliceNormal", vb::Vector4(0, 0, 0, 0));
}

void PortalTraveller::ExitPortalThreshold() {
    if (vb::GameObject* clone = _graphicsObject.get()) clone->SetActive(false);
    // Only the object's own materials are cleared here. The clone, now hidden, keeps its last cut
    // until a reset or a new one.
    ClearCut(_originalMaterials);
}

// The reference parameter matters: a clone made here is written back into the caller's field.
// Either branch sets _graphicsObject, which must happen before the clone's materials are read from
// it. The last step replaces any serialized centre with the own transform, so Point() returns that
// afterwards.
void PortalTraveller::UseGraphicsObject(vb::Ref<vb::GameObject>& graphics) {
    if (graphics.get() == gameObject())
        vb::Log::Error("PortalPhysicsObject can't reference itself as graphics object. Graphics objects should have no script behaviour!");
    if (!graphics) {
        graphics = SetupGraphicsObject();
        vb::Log::Error("Creating graphics object for " + gameObject()->name() + " at runtime, not advised!");
    } else {
        SetGraphicsObject(graphics.get());
    }
    _cloneMaterials = GetMaterials(_graphicsObject.get());
    SetCenterTransform(transform());
}

void PortalTraveller::MoveBodyThrough(vb::Rigidbody* body, Portal* fromPortal, const vb::Vector3& position,
                                      const vb::Quaternion& rotation) {
    if (!body || !fromPortal) return;
    body->SetPosition(position);
    body->SetRotation(rotation);
    // Position and rotation arrive already mapped, but the velocities are still those of the near
    // side. Without the turn the body would leave the partner in its old world direction.
    body->SetVelocity(fromPortal->GetTeleportedVector(body->velocity()));
    body->SetAngularVelocity(fromPortal->GetTeleportedVector(body->angularVelocity()));
}

void PortalTraveller::OnReset() {
    ClearCut(_originalMaterials);
    ClearCut(_cloneMaterials);
    if (vb::GameObject* clone = _graphicsObject.get()) clone->SetActive(false);
}

namespace {
// Active as a part of g: g itself counts whatever its own flag (a hidden clone still has materials).
bool ActiveUnder(vb::GameObject* o, vb::GameObject* g) {
    // Walks from o up to g and fails at the first object switched off. With g hidden, child A on
    // and A's child B off, A passes and B fails.
    for (; o && o != g; o = o->parentObject())
        if (!o->activeSelf()) return false;
    return true;
}
}  // namespace

// The list shares its pointers with the renderers, so a value set on an entry shows on the object.
// Where copies are made, a second call installs fresh ones, and a list kept from the first call no
// longer affects what is drawn. Skinned renderers come first in the list, then mesh renderers.
PortalTraveller::Materials PortalTraveller::GetMaterials(vb::GameObject* g) {
    Materials out;
    if (!g) return out;
    // Each renderer gets copies of its own, so that cutting this object cuts no other that shares them.
    auto ownCopies = [&out](auto* renderer) {
        std::vector<std::shared_ptr<vb::Material>> copies;
        // An empty slot stays empty on the renderer, so the other materials keep their slot
        // numbers; only the returned list leaves it out.
        for (auto& m : renderer->materials()) copies.push_back(m ? m->Clone() : nullptr);
        renderer->SetMaterials(copies);
        for (auto& m : copies)
            if (m) out.push_back(m);
    };
    g->Visit(
        [&](vb::GameObject* o) {
            if (!ActiveUnder(o, g)) return true;
            for (auto* r : o->GetComponents<vb::SkinnedMeshRenderer>()) ownCopies(r);
            return true;
        },
        true);
    // Outside a named scene mesh renderers keep their shared materials, so a cut set through the
    // list reaches every object that uses them. Skinned renderers get copies in both cases.
    const bool inLoadedScene = g->scene() && !g->scene()->name().empty();
    g->Visit(
        [&](vb::GameObject* o) {
            if (!ActiveUnder(o, g)) return true;
            for (auto* r : o->GetComponents<vb::MeshRenderer>()) {
                if (inLoadedScene) {
                    ownCopies(r);
                } else {
                    for (auto& m : r->materials())
                        if (m) out.push_back(m);
                }
            }
            return true;
        },
        true);
    if (out.empty()) vb::Log::Error("No materials found on PortalTraveller object, returning null");
    return out;
}

void PortalTraveller::LateUpdate() {
    ConfigFinder* configs = ConfigFinder::Instance();
    const DebugConfig* debug = configs ? configs->DebugConfig() : nullptr;
    if (!debug || !debug->DrawPortalTravellerBoundingSpheres) return;
    const BoundingSphere sphere = GetBoundingSphere();
    vb::Draw::WireSphere(sphere.centre, sphere.radius, vb::Color::red());
}

// The sphere reaches the corners of the colliders' box: extents of (1, 2, 2) give a radius of 3.
// Before Awake, or with no live collider left, the last sphere is returned, which at first has
// radius 0.
PortalTraveller::BoundingSphere PortalTraveller::GetBoundingSphere() {
    if (!_collidersKnown) return _boundingSphereCache;
    const std::vector<vb::Collider*> colliders = Colliders();
    if (colliders.empty()) return _boundingSphereCache;
    const vb::Bounds box = CharacterUtils::GetBoundsFromColliders(colliders);
    _boundingSphereCache = {box.center(), box.extents().magnitude()};
    return _boundingSphereCache;
}

vb::GameObject* PortalTraveller::CopyGraphics(vb::GameObject* source) {
    if (!source) return nullptr;
    std::function<vb::GameObject*(vb::GameObject*, vb::Transform*)> copy = [&](vb::GameObject* from,
                                                                               vb::Transform* parent) {
        vb::GameObject* c = vb::GameObject::Create(from->name(), from->scene());
        c->SetLayer(from->layer());
        if (parent) c->transform()->SetParent(parent, false);
        c->transform()->SetLocalPositionAndRotation(from->transform()->localPosition(), from->transform()->localRotation());
        c->transform()->SetLocalScale(from->transform()->localScale());
        // The mesh is shared with the source; only the materials are copied, since only they are
        // changed by a cut.
        if (auto* filter = from->GetComponent<vb::MeshFilter>()) c->AddComponent<vb::MeshFilter>()->SetMesh(filter->mesh());
        if (auto* renderer = from->GetComponent<vb::MeshRenderer>()) {
            auto* r = c->AddComponent<vb::MeshRenderer>();
            std::vector<std::shared_ptr<vb::Material>> own;
            for (auto& m : renderer->materials()) own.push_back(m ? m->Clone() : nullptr);
            r->SetMaterials(own);
            r->SetCastShadows(renderer->castShadows());
        }
        for (int i = 0; i < from->childCount(); ++i)
            if (vb::GameObject* child = from->child(i); child->activeSelf()) copy(child, c->transform());
        return c;
    };
    vb::GameObject* root = copy(source, nullptr);
    // The root has no parent, so the local pose copied above would be wrong for a source that has
    // one. The world pose puts it in place, and the children follow. The scale stays the source's
    // local scale.
    root->transform()->SetPositionAndRotation(source->transform()->position(), source->transform()->rotation());
    return root;
}

vb::GameObject* PortalTraveller::SetupGraphicsObject() {
    vb::GameObject* clone = CopyGraphics(gameObject());
    clone->SetName(gameObject()->name() + "(GraphicsObject)");
    if (vb::Transform* parent = transform()->parent()) clone->transform()->SetParent(parent, false);
    // CopyGraphics left a world pose in the clone, and attaching with false keeps those numbers as
    // local ones. With a plain parent at x = 10 and the object at local x = 2, the clone would
    // stand at 22 until its local x is set to 2. As a sibling of the object, the clone stays out
    // of later walks over the object's children.
    clone->transform()->SetLocalPositionAndRotation(transform()->localPosition(), transform()->localRotation());
    clone->transform()->SetLocalScale(transform()->localScale());
    clone->SetActive(false);
    _graphicsObject = clone;
    return clone;
}

}  // namespace Pellow
