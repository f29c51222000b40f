/*
 * Places a graphics object each frame where the portal maps this object's own pose. The object
 * itself does not move.
 */
#include "rendering/portals/PortalTeleportTestObject.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "rendering/portals/Portal.h"

namespace Pellow {

VB_COMPONENT(PortalTeleportTestObject);

void PortalTeleportTestObject::Serialize(vb::FieldIO& io) {
    io("_portal", _portal);
    io("_graphicsObject", _graphicsObject);
}

void PortalTeleportTestObject::Update() {
    Portal* portal = _portal.get();
    vb::GameObject* graphics = _graphicsObject.get();
    // With either reference missing, the graphics object stays at its last pose.
    if (!portal || !graphics) return;
    auto [position, rotation] = portal->GetTeleportedPositionAndRotation(transform()->position(), transform()->rotation());
    graphics->transform()->SetPositionAndRotation(position, rotation);
}

}  // namespace Pellow
