/*
 * Holds the portal settings with their defaults, and names the values of the camera type so that
 * they can be written as text. The defaults stand until Serialize sets the fields.
 */
#pragma once
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/EnumNames.h"

namespace Pellow {

// Portal rendering and portal camera tuning.
class PortalsConfig : public vb::DataAsset {
public:
    // Which portal camera handler the main camera uses.
    enum class PortalCameraType { None = 0, Old = 1, Spline = 2 };

    PortalCameraType PortalCameraTypeDefault = PortalCameraType::Spline;
    bool UseIdealElevation = false;
    bool EarlyReturn = false;
    float SplineCameraTangentMultiplier = 0.1f;
    float SplinePortalTangentMultiplier = 0.1f;
    float PostCameraTeleportTransitionTime = 0.8f;
    // The minimum has to stay below the maximum for the pair to describe a range; the defaults
    // span 20 to 150.
    float PortalMinDistanceForProximity = 20.0f;
    float PortalMaxDistanceForProximity = 150.0f;
    // Whole percentages in an int: 20 means 20 percent, and a fraction such as 0.2 would be cut to
    // 0.
    int HightResDistancePercentage = 20;
    int MediumResDistancePercentage = 40;
    int RenderTextureMaxDistance = 100;
    int PortalRecursionLimit = 5;
    int RecursivePortalRenderingFrameRender = 10;
    std::string PortalScreenMaterial;
    float LowQualityAngle = 75.0f;
    float PortalCameraDefaultFarClippingPlane = 60.0f;

    void Serialize(vb::FieldIO& io) override;
};
// Stands outside the class, where the nested enum needs its qualified name. A new camera type
// needs an entry here to have a name.
VB_ENUM_NAMES(PortalsConfig::PortalCameraType, {PortalsConfig::PortalCameraType::None, "None"},
              {PortalsConfig::PortalCameraType::Old, "Old"}, {PortalsConfig::PortalCameraType::Spline, "Spline"})

}  // namespace Pellow
