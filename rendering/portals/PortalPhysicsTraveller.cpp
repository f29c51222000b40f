/*
 * Prepares a loose body's clone and the materials of both at start, then carries the body through
 * a portal. Teleport lets the base class act first and then sets the rigid body's own pose and
 * passes its velocities through the entry portal. OnReset clears the cut from both material sets
 * gathered in Start.
 */
#include "rendering/portals/PortalPhysicsTraveller.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "rendering/portals/Portal.h"

namespace Pellow {

VB_COMPONENT(PortalPhysicsTraveller);

void PortalPhysicsTraveller::Serialize(vb::FieldIO& io) {
    PortalTraveller::Serialize(io);
    io("_graphicsPhysicsObject", _graphicsPhysicsObject);
}

void PortalPhysicsTraveller::Start() {
    _rigidbody = gameObject()->GetComponent<vb::Rigidbody>();
    if (!_rigidbody) vb::Log::Error("Missing Rigidbody on Physics Object: " + gameObject()->name());
    // The inherited _rigidBody differs from this class's _rigidbody only by a capital letter; it
    // is filled here only if nothing has set it before.
    if (!_rigidBody) _rigidBody = _rigidbody.get();
    _originalMaterials = GetMaterials(gameObject());
    if (_graphicsPhysicsObject.get() == gameObject())
        vb::Log::Error("PortalPhysicsObject can't reference itself as graphics object. Graphics objects should have no script behaviour!");
    if (!_graphicsPhysicsObject) {
        _graphicsPhysicsObject = SetupGraphicsObject();
        vb::Log::Error("Creating graphics object for " + gameObject()->name() + " at runtime, not advised!");
    } else {
        SetGraphicsObject(_graphicsPhysicsObject.get());
    }
    // Read after the branch above, because that is where the clone is made or handed to the base
    // class.
    _cloneMaterials = GetMaterials(_graphicsObject.get());
    SetCenterTransform(transform());
}

void PortalPhysicsTraveller::Teleport(Portal* fromPortal, Portal* toPortal, const vb::Vector3& position,
                                      const vb::Quaternion& rotation) {
    PortalTraveller::Teleport(fromPortal, toPortal, position, rotation);
    vb::Rigidbody* body = _rigidbody.get();
    // Without a body or an entry portal, only the base class's teleport takes effect.
    if (!body || !fromPortal) return;
    body->SetPosition(position);
    body->SetRotation(rotation);
    body->SetVelocity(fromPortal->GetTeleportedVector(body->velocity()));
    body->SetAngularVelocity(fromPortal->GetTeleportedVector(body->angularVelocity()));
}

void PortalPhysicsTraveller::OnReset() {
    ClearCut(_originalMaterials);
    ClearCut(_cloneMaterials);
}

}  // namespace Pellow
