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
    UseGraphicsObject(_graphicsPhysicsObject);
}

}  // namespace Pellow
