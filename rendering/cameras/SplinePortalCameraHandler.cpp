/*
 * Drives the camera along a curve into the entry portal and hands it back on the far side. The
 * work is done in entry-side space: once the figure has teleported, its position is mapped back
 * through the partner portal, so progress along the curve runs on without a jump. The curve point
 * is then carried through the portal if it lies beyond the plane. After the curve's end
 * PostTeleportCamera blends towards the follow camera's pose and completes the passage, which
 * releases the portal.
 */
#include "rendering/cameras/SplinePortalCameraHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/Shader.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/config/PortalsConfig.h"
#include "rendering/cameras/CameraConfigData.h"
#include "rendering/cameras/CameraController.h"
#include "rendering/cameras/ICameraSubject.h"

namespace Pellow {

VB_COMPONENT(SplinePortalCameraHandler);

// The starting poses and the curve keep their old values, since OnPassageBegun and the next step
// overwrite them before they are used to place the camera.
void SplinePortalCameraHandler::Reset() {
    ClearPassage();
    _inPortalMode = false;
    _portalCameraStartFrame = 0;
    _splineEndReached = false;
    _targetPassedThroughPortalPlane = false;
    vb::Shader::SetGlobalFloat("GlobalBlobShadowVisibility", 1.0f);
}

// Taken once per passage: the curve stays anchored to this camera pose, and progress is measured
// from this figure position.
void SplinePortalCameraHandler::OnPassageBegun(const PortalPassageState& passage, CameraController& camera) {
    _initialCameraPosition = camera.transform()->position();
    _initialCameraRotation = camera.transform()->rotation();
    _initialTargetPosition = passage.travellerCentre;
}

void SplinePortalCameraHandler::PortalCameraHandeling(CameraController* cameraController, CameraConfigData& data,
                                                      const CameraConfig*) {
    if (!cameraController) return;
    CameraController& camera = *cameraController;
    vb::Transform* pose = camera.transform();
    const std::optional<PortalPassageState> started = StartStep(camera);
    // A value from StartStep guarantees that _portal is set, which the dereference below relies
    // on.
    if (!started) return;
    const PortalPassageState& passage = *started;
    const vb::Vector3 p = passage.travellerCentre;
    IPortalCameraPortal& portal = *_portal;
    const PortalsConfig& config = Config();

    // Until the figure teleports, the curve-following pose eases from the camera's own state.
    _targetPassedThroughPortalPlane = false;
    // Refreshed on each step before the teleport and frozen afterwards, so the pose computed for q
    // continues from the last values on the entry side.
    if (!TargetTeleported(passage))
        _preTargetTeleportEasingValues = camera.GetEasingValues();
    else
        _targetPassedThroughPortalPlane = true;
    const bool passed = _targetPassedThroughPortalPlane;
    // The figure as if it had never teleported: p itself before the teleport, p mapped back
    // through the partner after it.
    const vb::Vector3 q = passed ? portal.PartnerTeleportedPosition(p) : p;

    // At 4 units from the plane this is 0.5. The unclamped value is used in the test below, where
    // 0.3 means 2.4 units.
    const float nearness = portal.DistanceToPlane(q) / cStartTransitionDistance;
    _targetDistanceFromPlaneNormalized = std::clamp(nearness, 0.0f, 1.0f);
    if (nearness <= 0.3f && passed) {
        // The easings are zeroed in a copy, so the live record keeps its own. This update precedes
        // the pose reads below, which must see its result.
        CameraConfigData snapped = data;
        snapped.TargetEasing = snapped.TargetOffsetEasing = snapped.RadiusEasing = 0;
        snapped.PolarEasing = snapped.ElevationEasing = snapped.TiltEasing = 0;
        camera.SetTargetPositions(p);
        camera.UpdateCamera(snapped);
    }

    if (passed) {
        _backTeleportedActualCameraPosition = portal.PartnerTeleportedPosition(pose->position());
        _backTeleportedActualCameraRotation = portal.PartnerTeleportedRotation(pose->rotation());
    } else {
        _backTeleportedActualCameraPosition = pose->position();
        _backTeleportedActualCameraRotation = pose->rotation();
    }

    // From the camera's start, leaving along its view, to just behind the portal, arriving from its front.
    const vb::Vector3 f = _initialCameraRotation * vb::Vector3::forward();
    const vb::Vector3 end = portal.Position() + portal.Right() - portal.Forward();
    const vb::Vector3 g = portal.Forward();
    // The second handle lies in front of the portal, so the curve comes in against the portal's
    // forward direction and crosses the plane. Rebuilding each step lets it follow a moved portal
    // or changed multipliers while its start stays fixed.
    _spline.SetPoints(_initialCameraPosition, _initialCameraPosition + f * config.SplineCameraTangentMultiplier,
                      end + g * config.SplinePortalTangentMultiplier, end);

    auto [Pe, Re] = camera.GetPositionAndRotation(data, q, _preTargetTeleportEasingValues, _preTeleportAxis);
    // With this switch the camera takes the eased pose for q and skips the curve, the carry
    // through the portal and the hand-back.
    if (config.EarlyReturn) {
        pose->SetPosition(Pe);
        pose->SetRotation(Re);
        DrawDebug(Pe, q);
        return;
    }

    const float length = _spline.Length();
    // Progress is the figure's straight-line distance from its start over the curve length: 5
    // units on a curve of 20 gives 0.25, and 25 units gives 1. A curve without length counts as
    // finished, which avoids dividing by zero.
    const float t = length > 0.0f ? std::clamp((_initialTargetPosition - q).magnitude() / length, 0.0f, 1.0f) : 1.0f;
    _finalPosition = _spline.PointAtFraction(t);
    const vb::Vector3 look = (q - _finalPosition).normalized();
    vb::Vector3 up = vb::Vector3::up();
    if (passed) {
        // World up applies at the plane, matching the view before the teleport, and the follow
        // camera's up takes over with distance: half at 4 units, fully from 8.
        const float w = std::clamp(SineInOut(_targetDistanceFromPlaneNormalized), 0.0f, 1.0f);
        up = vb::Vector3::Lerp(up, _backTeleportedActualCameraRotation * vb::Vector3::up(), w);
    }
    // A camera sitting exactly on the target has no look direction, so the starting rotation
    // stands in.
    const vb::Quaternion aim = look == vb::Vector3::zero() ? _initialCameraRotation : vb::Quaternion::LookRotation(look, up);
    _finalRotation = Blend(_initialCameraRotation, aim, t);

    if (portal.SideOfPortal(_finalPosition) == -1) {
        _finalPosition = portal.GetTeleportedPosition(_finalPosition);
        _finalRotation = portal.GetTeleportedRotation(_finalRotation);
        if (vb::Camera* cam = camera.Camera()) cam->SetNearClipPlane(0.3f);
        // Renewed on each step while the curve point is beyond the plane, so it holds the latest
        // such frame, not the first.
        _frameCameraTeleported = vb::Time::frameCount();
        if (t >= 1.0f) {
            // Latched once, before PostTeleportCamera measures the hand-back distance from it.
            if (!_splineEndReached) {
                _noTeleportTargetPositionAtSplineEnd = q;
                _splineEndReached = true;
            }
            // This may complete the passage and destroy the object behind the local portal
            // reference, so that reference must not be used after the call.
            PostTeleportCamera(camera, q);
        }
    }
    pose->SetPosition(_finalPosition);
    pose->SetRotation(_finalRotation);
    DrawDebug(_finalPosition, q);
}

// A length of 1.25 gives 2 segments and 1.75 gives 4; a length of 0.25 gives 0, so the drawing
// loop does not run and never divides by zero.
int SplinePortalCameraHandler::DrawnSegments(float length) {
    // The default rounding mode rounds halves to the even neighbour.
    return std::max(0, static_cast<int>(std::nearbyint(2.0f * length)));
}

void SplinePortalCameraHandler::DrawDebug(const vb::Vector3& camera, const vb::Vector3& q) const {
    // The portal is already gone when the hand-back finished earlier in this same step.
    if (!_portal) return;
    DrawLineToEntryPortal(camera);
    const vb::Color magenta(1, 0, 1, 1);
    if (DebugDraws(&DebugConfig::DrawCameraPortalExitTargetLerp)) {
        // The curve and its copy carried through the entry portal.
        const int segments = DrawnSegments(_spline.Length());
        vb::Vector3 from = _spline.PointAtFraction(0.0f);
        for (int i = 1; i <= segments; ++i) {
            const vb::Vector3 to = _spline.PointAtFraction(static_cast<float>(i) / static_cast<float>(segments));
            vb::Draw::Line(from, to, magenta);
            vb::Draw::Line(_portal->GetTeleportedPosition(from), _portal->GetTeleportedPosition(to), magenta);
            from = to;
        }
        vb::Draw::Line(_initialTargetPosition, q, vb::Color::green());
        if (_splineEndReached) vb::Draw::Line(_noTeleportTargetPositionAtSplineEnd, q, vb::Color::red());
    }
    if (DebugDraws(&DebugConfig::DrawCameraTeleportedPosition))
        DrawPose(_backTeleportedActualCameraPosition, _backTeleportedActualCameraRotation, "backTeleportedActualPosition",
                 magenta);
}

// The transform still holds the follow camera's own pose here, because the step writes its result
// only afterwards. The weight is about 0.71 after 7.5 units and 1 after 15; at that point the
// blended pose equals the follow pose, so ending the passage causes no jump.
void SplinePortalCameraHandler::PostTeleportCamera(CameraController& camera, const vb::Vector3& q) {
    const float c =
        SineOut(std::min((_noTeleportTargetPositionAtSplineEnd - q).magnitude() / cHandBackDistance, 1.0f));
    vb::Transform* pose = camera.transform();
    _finalPosition = _finalPosition + (pose->position() - _finalPosition) * std::clamp(c, 0.0f, 1.0f);
    _finalRotation = Blend(_finalRotation, pose->rotation(), c);
    if (c >= 1.0f) CompletePassage();
}

}  // namespace Pellow
