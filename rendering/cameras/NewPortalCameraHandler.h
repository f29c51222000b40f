#pragma once
#include "rendering/cameras/PortalCameraHandler.h"

namespace Pellow {

// The portal camera of type "Old": the camera eases up to the entry portal around the figure mapped
// back to the entry side, snaps its easings near the plane, is carried through the portal when its
// pose passes the plane, and hands back to the follow camera once the figure is 10 units beyond it.
class NewPortalCameraHandler : public PortalCameraHandler {
public:
    static constexpr float cStartTransitionDistance = 2.0f;
    static constexpr float cStartRotateDistance = 10.0f;
    static constexpr float cPortalEdgeOffset = 1.0f;
    static constexpr float cNearPortalCheckDistance = 10.0f;

    void Reset() override;
    void PortalCameraHandeling(CameraController* cameraController, CameraConfigData& configData,
                               const CameraConfig* postTeleportConfig) override;
};

}  // namespace Pellow
