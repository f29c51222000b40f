#pragma once
#include "engine/core/Routine.h"
#include "rendering/cameras/PortalCameraHandler.h"

namespace Pellow {

// The first portal camera, kept beside the others and never chosen by the game camera. It follows a
// passage with three marks (the player teleported, the player travelled once, the camera teleported):
// before the camera is through it frames the pelvis with the portal preset, turning towards the
// portal as the pelvis nears its plane; once the camera passes it uses the post-teleport preset for
// the settings' transition time, then lets go.
class OriginalPortalCameraHandler : public PortalCameraHandler {
public:
    void Init(CameraController* cameraController, const CameraConfig* portalCameraConfig) override;
    void Reset() override;
    void PortalCameraHandeling(CameraController* cameraController, CameraConfigData& configData,
                               const CameraConfig* postTeleportConfig) override;

    bool PlayerTeleported() const { return _playerTeleported; }
    bool PlayerTraveledOnce() const { return _playerTraveledOnce; }
    bool CameraTeleported() const { return _cameraTeleported; }
    float TimeSinceCameraTeleport() const;

private:
    vb::Routine ResetAfterDuration(float seconds);

    bool _started = false;
    bool _playerTeleported = false;
    bool _playerTraveledOnce = false;
    bool _cameraTeleported = false;
    bool _resetPending = false;
    int _stepsSinceCameraTeleport = 0;
    vb::Vector3 _characterForward, _characterRight, _cameraStart, _pelvisStart;
    float _postTeleportRadius = 0.0f;
    float _cameraTeleportTime = 0.0f;
    float _exitRadius = 0.0f;
};

}  // namespace Pellow
