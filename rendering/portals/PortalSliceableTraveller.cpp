/*
 * Makes a sliceable object's clone at start, gathers the materials of both, and carries the rigid
 * body's pose and velocities through a portal after the base class has teleported the object.
 * OnReset clears the cut from both material sets.
 */
#include "rendering/portals/PortalSliceableTraveller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "rendering/portals/Portal.h"

namespace Pellow {

VB_COMPONENT(PortalSliceableTraveller);

void PortalSliceableTraveller::Start() {
    _rigidbody = gameObject()->GetComponent<vb::Rigidbody>();
    if (!_rigidbody) vb::Log::Error("Missing Rigidbody on Sliceable Object: " + gameObject()->name());
    // The inherited _rigidBody is a separate field from _rigidbody and keeps a value it already
    // has.
    if (!_rigidBody) _rigidBody = _rigidbody.get();
    _originalMaterials = GetMaterials(gameObject());
    SetupGraphicsObject();
    // Must follow SetupGraphicsObject, since the clone's materials are read from the object it
    // prepares.
    _cloneMaterials = GetMaterials(_graphicsObject.get());
}

void PortalSliceableTraveller::Teleport(Portal* fromPortal, Portal* toPortal, const vb::Vector3& position,
                                        const vb::Quaternion& rotation) {
    PortalTraveller::Teleport(fromPortal, toPortal, position, rotation);
    vb::Rigidbody* body = _rigidbody.get();
    // Without a body or an entry portal, the base class's teleport is all that happens.
    if (!body || !fromPortal) return;
    body->SetPosition(position);
    body->SetRotation(rotation);
    body->SetVelocity(fromPortal->GetTeleportedVector(body->velocity()));
    body->SetAngularVelocity(fromPortal->GetTeleportedVector(body->angularVelocity()));
}

void PortalSliceableTraveller::OnReset() {
    ClearCut(_originalMaterials);
    ClearCut(_cloneMaterials);
}

}  // namespace Pellow
