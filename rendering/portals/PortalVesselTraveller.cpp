/*
 * Readies a vessel for the screens: Start lists its own materials, takes the authored clone or
 * makes one, then lists the clone's materials for the inherited threshold and reset methods to
 * use.
 */
#include "rendering/portals/PortalVesselTraveller.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_COMPONENT(PortalVesselTraveller);

void PortalVesselTraveller::Serialize(vb::FieldIO& io) {
    PortalTraveller::Serialize(io);
    io("_graphicsPhysicsObject", _graphicsPhysicsObject);
}

void PortalVesselTraveller::Start() {
    _originalMaterials = GetMaterials(gameObject());
    if (_graphicsPhysicsObject.get() == gameObject())
        vb::Log::Error("PortalPhysicsObject can't reference itself as graphics object. Graphics objects should have no script behaviour!");
    if (!_graphicsPhysicsObject) {
        _graphicsPhysicsObject = SetupGraphicsObject();
        vb::Log::Error("Creating graphics object for " + gameObject()->name() + " at runtime, not advised!");
    } else {
        SetGraphicsObject(_graphicsPhysicsObject.get());
    }
    // Reads _graphicsObject because both branches above have set it; moved before them, the list
    // could come from no clone.
    _cloneMaterials = GetMaterials(_graphicsObject.get());
    SetCenterTransform(transform());
}

}  // namespace Pellow
