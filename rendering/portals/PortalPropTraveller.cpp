/*
 * Gathers the held prop's mesh filter and materials at start, and clears the cut from those
 * materials when the prop leaves a portal's threshold or is reset. A missing mesh filter is logged
 * and the setup goes on.
 */
#include "rendering/portals/PortalPropTraveller.h"

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshFilter.h"

namespace Pellow {

VB_COMPONENT(PortalPropTraveller);

void PortalPropTraveller::Serialize(vb::FieldIO& io) {
    PortalTraveller::Serialize(io);
    io("_propCenterTransform", _propCenterTransform);
}

void PortalPropTraveller::Start() {
    _propMeshFilter = gameObject()->GetComponentInChildren<vb::MeshFilter>(true);
    if (!_propMeshFilter) vb::Log::Error("No Mesh Filter found for prop: " + gameObject()->name());
    _propMaterials = GetMaterials(gameObject());
    // Without a configured centre, the inherited one is left alone.
    if (vb::Transform* centre = _propCenterTransform.get()) SetCenterTransform(centre);
}

void PortalPropTraveller::ExitPortalThreshold() { ClearCut(_propMaterials); }

void PortalPropTraveller::OnReset() { ClearCut(_propMaterials); }

}  // namespace Pellow
