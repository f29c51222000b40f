/*
 * Guides the camera through a portal by doing its reckoning on the entry side. Once the figure has
 * teleported, its centre and the game camera's pose are mapped back through the partner, so the
 * blend between them has no jump at the portal. The blended pose is carried to the exit side only
 * after it has passed the plane itself. The game camera must already have moved in this step,
 * since its pose is the one blended towards and left standing at the end.
 */
#include "rendering/cameras/NewPortalCameraHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/Shader.h"
#include "foundation/config/DebugConfig.h"
#include "foundation/config/PortalsConfig.h"
#include "rendering/cameras/CameraConfigData.h"
#include "rendering/cameras/CameraController.h"
#include "rendering/cameras/ICameraSubject.h"

namespace Pellow {

VB_COMPONENT(NewPortalCameraHandler);

namespace {
// Elevation in degrees of a point on the rig's sphere (y = r sin e).
float ElevationOf(const vb::Vector3& offset) {
    // A zero offset has no direction and would divide by zero, so it counts as level.
    float r = offset.magnitude();
    if (r <= 0.0f) return 0.0f;
    // Rounding can push the ratio just past 1, where asin gives NaN, hence the clamp. A height of
    // 1 at radius 2 gives 30 degrees.
    return std::asin(std::clamp(offset.y / r, -1.0f, 1.0f)) * 57.29578f;
}
}  // namespace

void NewPortalCameraHandler::Reset() {
    ClearPassage();
    _inPortalMode = false;
    _portalCameraStartFrame = 0;
    // A passage may have dimmed the blob shadows, so full visibility is restored along with the
    // state.
    vb::Shader::SetGlobalFloat("GlobalBlobShadowVisibility", 1.0f);
}

void NewPortalCameraHandler::PortalCameraHandeling(CameraController* cameraController, CameraConfigData& data,
                                                   const CameraConfig*) {
    if (!cameraController) return;
    CameraController& camera = *cameraController;
    vb::Transform* pose = camera.transform();
    // StartStep returning nothing ends the step here; _portal is dereferenced below on the
    // strength of its having returned a passage.
    const std::optional<PortalPassageState> started = StartStep(camera);
    if (!started) return;
    const PortalPassageState& passage = *started;
    const vb::Vector3 p = passage.travellerCentre;
    IPortalCameraPortal& portal = *_portal;

    const bool teleported = TargetTeleported(passage);
    // From here on q is the figure's place as seen from the entry side, while p stays its real
    // place.
    const vb::Vector3 q = teleported ? portal.PartnerTeleportedPosition(p) : p;

    // Close to the plane the camera snaps around the real traveller.
    const float t = std::clamp(portal.DistanceToPlane(q) / cStartTransitionDistance, 0.0f, 1.0f);
    // With a span of 2 units, 0.3 is reached 0.6 units from the plane: a distance of 0.5 gives
    // 0.25 and snaps, a distance of 1 gives 0.5 and does not.
    if (t <= 0.3f) {
        data.TargetEasing = data.TargetOffsetEasing = data.RadiusEasing = 0;
        data.PolarEasing = data.ElevationEasing = data.TiltEasing = 0;
        camera.SetTargetPositions(p);
        camera.UpdateCamera(data);
    }
    const PortalsConfig& config = Config();
    if (config.EarlyReturn) return;

    if (config.UseIdealElevation) {
        // The ideal camera sits opposite to the motion: a figure falling straight down gives 90
        // degrees, a view from above.
        vb::Vector3 away = (vb::Vector3::zero() - ICameraSubject::Current()->PelvisVelocity()).normalized();
        float ideal = ElevationOf(away * data.Radius);
        // The input runs from 0 at 2 units before the plane to 0.5 on it, then on to 1 at 2 units
        // beyond, so the weight does not jump at the teleport.
        float u = teleported ? 0.5f + 0.5f * t : 0.5f * (1.0f - t);
        float w = std::clamp(SineInOut(u), 0.0f, 1.0f);
        data.Elevation += (ideal - data.Elevation) * w;
    }

    auto [P, R] = camera.GetFinalPositionAndRotation(data, q, _preTeleportAxis);
    bool done = false;
    vb::Vector3 B;
    vb::Quaternion Rb = vb::Quaternion::identity();
    if (teleported) {
        B = portal.PartnerTeleportedPosition(pose->position());
        Rb = portal.PartnerTeleportedRotation(pose->rotation());
        // The weight grows from 0 on the plane to 1 at 10 units; at 4 units the pose is 40 percent
        // of the way to the game camera's.
        float s = std::clamp(portal.DistanceToPlane(q) / cStartRotateDistance, 0.0f, 1.0f);
        // Behind the plane the shadows return with distance: 2 of the 5 units give a visibility of
        // 0.4.
        if (portal.SideOfPortal(B) == -1)
            vb::Shader::SetGlobalFloat("GlobalBlobShadowVisibility", std::min(portal.DistanceToPlane(B) / 5.0f, 1.0f));
        P = P + (B - P) * s;
        R = Blend(R, Rb, s);
        done = s >= 1.0f;
    }

    if (portal.SideOfPortal(P) != -1) {
        // The stretch is 1 on the plane and falls to 0 at 5 units, so a camera 1 unit away asks
        // for 0.8.
        portal.ExpandPortalScreen(1.0f - std::min(portal.DistanceToPlane(P) / 5.0f, 1.0f));
    } else {
        portal.ResetPortalScreen();
        if (teleported) {
            // P and R are still entry-side values here; past the plane they are mapped to the exit
            // side, where the figure now is.
            P = portal.GetTeleportedPosition(P);
            R = portal.GetTeleportedRotation(R);
            if (vb::Camera* cam = camera.Camera()) cam->SetNearClipPlane(0.3f);
            _frameCameraTeleported = vb::Time::frameCount();
        }
    }

    DrawLineToEntryPortal(pose->position());
    if (DebugDraws(&DebugConfig::DrawCameraTeleportedPosition)) {
        vb::Draw::WireBox(q, vb::Vector3(0.2f, 0.2f, 0.2f), vb::Color::red());
        vb::Draw::Label(q, "targetPostionNoTeleport", vb::Color::red());
        if (teleported) {
            vb::Draw::WireBox(p, vb::Vector3(0.2f, 0.2f, 0.2f), vb::Color::green());
            vb::Draw::Label(p, "targetPostionTeleported", vb::Color::green());
            DrawPose(B, Rb, "backTeleportedActualPosition", vb::Color(1, 0, 1, 1));
        }
        DrawPose(_originalPosition, _originalRotation, "originalFinalPosition", vb::Color::gray());
        // The pose written this step (the game camera's own when the passage ends here).
        DrawPose(done ? pose->position() : P, done ? pose->rotation() : R, "position", vb::Color::yellow());
    }

    // At full weight the blend has arrived at the game camera's pose, so that pose is left
    // unwritten and the passage ends without a jump.
    if (done) {
        CompletePassage();
        return;
    }
    pose->SetPosition(P);
    pose->SetRotation(R);
}

}  // namespace Pellow
