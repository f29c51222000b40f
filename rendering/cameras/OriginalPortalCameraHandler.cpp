/*
 * Runs a portal passage as two phases kept in flags across steps. Until the camera teleports, it
 * follows the figure on the entry side, and its easings and target close in on the portal as the
 * figure nears the plane. When the near-clip point passes the plane, the pose is mapped through
 * once, and from the next step the camera follows the real pelvis for a configured time. Reset
 * then clears the flags for the next passage.
 */
#include "rendering/cameras/OriginalPortalCameraHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/config/PortalsConfig.h"
#include "rendering/cameras/CameraConfigData.h"
#include "rendering/cameras/CameraController.h"
#include "rendering/cameras/ICameraSubject.h"

namespace Pellow {

VB_COMPONENT(OriginalPortalCameraHandler);

void OriginalPortalCameraHandler::Init(CameraController* cameraController, const CameraConfig* portalCameraConfig) {
    // This handler needs neither the level controller nor the sound controller.
    PortalCameraHandler::Init(cameraController, portalCameraConfig);
}

void OriginalPortalCameraHandler::Reset() {
    ClearPassage();
    _inPortalMode = false;
    // All the flags go together: one left set would make the next passage skip its start or its
    // approach phase.
    _started = _playerTeleported = _playerTraveledOnce = _cameraTeleported = _resetPending = false;
    _stepsSinceCameraTeleport = 0;
    _postTeleportRadius = _exitRadius = 0.0f;
    vb::Log::Info("Portal camera reset");
}

float OriginalPortalCameraHandler::TimeSinceCameraTeleport() const {
    // Zero before the teleport keeps a time left from an earlier passage from being counted.
    return _cameraTeleported ? vb::Time::time() - _cameraTeleportTime : 0.0f;
}

vb::Routine OriginalPortalCameraHandler::ResetAfterDuration(float seconds) {
    vb::Log::Info("ResetAfterDuration " + std::to_string(seconds));
    // The reset comes after the wait whatever state the passage is in by then.
    co_await vb::WaitForSeconds(seconds);
    Reset();
}

void OriginalPortalCameraHandler::PortalCameraHandeling(CameraController* cameraController, CameraConfigData& data,
                                                        const CameraConfig* postTeleportConfig) {
    if (!cameraController) return;
    CameraController& camera = *cameraController;
    ICameraSubject* subject = ICameraSubject::Current();
    if (!subject) return;
    const PortalPassageState passage = IPortalCameraSubject::Read(*subject);
    // The portal is picked up once and then held, so the passage goes on after the subject stops
    // reporting an entry portal.
    if (!_portal) {
        IPortalPassage* entry = passage.entryPortal;
        if (!entry) return;
        _portal = IPortalCameraPortal::For(entry);
        _portalPassage = entry;
        if (!_portal) return;
    }
    // A held portal can disappear in the middle of a passage, so this is checked on every step
    // before it is used.
    if (!_portal->Exists()) {
        Reset();
        return;
    }
    IPortalCameraPortal& portal = *_portal;
    _inPortalMode = true;
    vb::Transform* pose = camera.transform();
    const vb::Vector3 pelvis = subject->PelvisPosition();
    DrawLineToEntryPortal(pose->position());

    // The starting values are taken once per passage; _pelvisStart sets the span against which the
    // approach is measured.
    if (!_started) {
        const vb::Quaternion axis = passage.axisY;
        _characterForward = axis * vb::Vector3::forward();
        _characterRight = axis * vb::Vector3::right();
        _cameraStart = pose->position();
        _pelvisStart = pelvis;
        _started = true;
        vb::Log::Error("Start portal camera");
    }

    // The player is through once it no longer approaches or its pelvis is behind the entry plane.
    if (!_playerTraveledOnce && (!passage.approachingPortal || portal.SideOfPortal(pelvis) == -1)) {
        _playerTraveledOnce = true;
        _playerTeleported = true;
    }
    // The pending flag keeps later steps from starting a second delayed reset while the first is
    // waiting.
    if (_playerTraveledOnce && !_cameraTeleported && portal.SideOfPortal(pelvis) == 1 && passage.approachingPortal &&
        !_resetPending) {
        // Back on the entry side after travelling: let go a little later.
        _resetPending = true;
        vb::StartRoutine(this, ResetAfterDuration(0.5f));
    }

    vb::Camera* cam = camera.Camera();
    const float nearClip = cam ? cam->nearClipPlane() : 0.3f;
    if (!_cameraTeleported) {
        // After the figure's teleport its pelvis is mapped back, so the camera keeps following a
        // target on the entry side.
        const vb::Vector3 target = _playerTeleported ? portal.PartnerTeleportedPosition(pelvis) : pelvis;
        const float toPlane = portal.DistanceToPlane(target);
        // The floor prevents a division by zero when the passage starts on the plane.
        const float span = std::max(portal.DistanceToPlane(_pelvisStart), 0.001f);
        // The value is 1 at the starting distance and 0 on the plane: a start at 8 units and a
        // target now at 2 give 0.25.
        const float closeness = std::clamp(toPlane / span, 0.0f, 1.0f);
        vb::Log::Info("distance to pelvis = " + std::to_string(toPlane));
        // The preset is copied in afresh before the scaling, so the factors below do not multiply
        // up from step to step.
        if (_portalCameraConfig) data.UpdateData(_portalCameraConfig);
        data.TargetEasing *= closeness;
        data.TargetOffsetEasing *= closeness;
        data.PolarEasing *= closeness;
        data.ElevationEasing *= closeness;
        data.LookAtOffsetEasing *= closeness;
        data.TargetOffset = data.TargetOffset * closeness;
        // The target slides to the portal's position as the plane nears; at a closeness of 0.25 it
        // is three quarters of the way there.
        camera.SetTargetPositions(vb::Vector3::Lerp(target, portal.Position(), 1.0f - closeness));
        camera.UpdateCamera(data);
        const vb::Vector3 toPortal = (portal.Position() - pose->position()).normalized();
        // A camera exactly at the portal's position has no direction to look in, so its rotation
        // is left alone.
        if (toPortal != vb::Vector3::zero()) {
            const float u = 1.0f - closeness;
            // The curve starts and ends slowly: 0.25 becomes 0.125 and 0.75 becomes 0.875. Blend
            // is given 1 minus this value.
            const float ease = u < 0.5f ? 2 * u * u : 1 - std::pow(-2 * u + 2, 2.0f) / 2;
            pose->SetRotation(Blend(pose->rotation(), vb::Quaternion::LookRotation(toPortal), 1.0f - ease));
        }
        // The camera is through when the point one near-clip distance in front of it is behind the plane.
        if (portal.SideOfPortal(pose->position() + pose->forward() * nearClip) == -1 && _playerTeleported) {
            // The distance is measured before the pose is written below; afterwards the position
            // would be mapped through the portal twice.
            _postTeleportRadius = (pelvis - portal.GetTeleportedPosition(pose->position())).magnitude() - nearClip;
            _cameraTeleportTime = vb::Time::time();
            _cameraTeleported = true;
            _frameCameraTeleported = vb::Time::frameCount();
            pose->SetPosition(portal.GetTeleportedPosition(pose->position()));
            pose->SetRotation(portal.GetTeleportedRotation(pose->rotation()));
        }
        // The second phase starts on the next step, even when the camera has just teleported.
        return;
    }

    // After the camera teleport: the post-teleport preset (the portal preset on the first step).
    const CameraConfig* preset = _stepsSinceCameraTeleport == 0 ? _portalCameraConfig : postTeleportConfig;
    if (preset) data.UpdateData(preset);
    if (_stepsSinceCameraTeleport == 0) {
        // A pelvis closer than the near-clip distance gives a negative radius: 0.2 less 0.3 is
        // -0.1, which becomes 0.
        _exitRadius = std::max(_postTeleportRadius, 0.0f);
        vb::Log::Info("_exitRadius = " + std::to_string(_exitRadius));
    }
    // Counting up here makes the portal preset serve for one step only, before postTeleportConfig
    // takes over.
    ++_stepsSinceCameraTeleport;
    camera.SetTargetPositions(pelvis);
    camera.UpdateCamera(data);
    // The time is checked after the update, so the camera has moved once more before the passage
    // is let go.
    if (TimeSinceCameraTeleport() >= Config().PostCameraTeleportTransitionTime) {
        Reset();
        vb::Log::Info("PORTAL CAMERA END");
    }
}

}  // namespace Pellow
