/*
 * Stores the portal camera and rendering settings. Serialize passes each field by reference under
 * its key, so loading and saving share one list and a field left out of it would keep its default.
 */
#include "foundation/config/PortalsConfig.h"

#include "engine/core/FieldIO.h"
#include "engine/core/TypeRegistry.h"

namespace Pellow {

VB_ASSET(PortalsConfig);

void PortalsConfig::Serialize(vb::FieldIO& io) {
    io("PortalCameraTypeDefault", PortalCameraTypeDefault);
    io("UseIdealElevation", UseIdealElevation);
    io("EarlyReturn", EarlyReturn);
    io("SplineCameraTangentMultiplier", SplineCameraTangentMultiplier);
    io("SplinePortalTangentMultiplier", SplinePortalTangentMultiplier);
    io("PostCameraTeleportTransitionTime", PostCameraTeleportTransitionTime);
    io("PortalMinDistanceForProximity", PortalMinDistanceForProximity);
    io("PortalMaxDistanceForProximity", PortalMaxDistanceForProximity);
    // The key is spelled HightRes, like the member. Data saved under this spelling is found only
    // while the string stays as it is, so correcting it means converting the stored assets as
    // well.
    io("HightResDistancePercentage", HightResDistancePercentage);
    io("MediumResDistancePercentage", MediumResDistancePercentage);
    io("RenderTextureMaxDistance", RenderTextureMaxDistance);
    io("PortalRecursionLimit", PortalRecursionLimit);
    io("RecursivePortalRenderingFrameRender", RecursivePortalRenderingFrameRender);
    io("PortalScreenMaterial", PortalScreenMaterial);
    io("LowQualityAngle", LowQualityAngle);
    io("PortalCameraDefaultFarClippingPlane", PortalCameraDefaultFarClippingPlane);
}

}  // namespace Pellow
