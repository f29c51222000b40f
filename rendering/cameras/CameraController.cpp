/*
 * Turns a camera record and a target point into a camera pose, one easing step per call.
 * UpdateCamera stores the record, GetPositionAndRotation advances the easing state and sets field
 * of view and near clip, and the pose goes to the transform. The state carries over between calls,
 * so the result depends on how many steps have run; JumpToFinalPositionAndRotation settles it with
 * one step whose divisors are zero. Records that frame several targets branch off to
 * UpdateCameraMultiTarget after the easing. Around each draw, the render callbacks choose the
 * graphics settings for this camera and hand them back.
 */
#include "rendering/cameras/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "foundation/config/CameraConfig.h"
#include "foundation/config/ConfigFinder.h"
#include "foundation/services/Service.h"
#include "rendering/GraphicsController.h"
#include "rendering/cameras/CameraConfigVolume.h"
#include "rendering/cameras/ICameraSubject.h"

namespace Pellow {

VB_COMPONENT(CameraController);

using ServiceLocator::Service;

namespace {

// Divisors up to this size jump straight to the goal, which also keeps a zero divisor out of the
// division in Ease.
constexpr float kSnapDivisor = 0.01f;

// Covers 1/divisor of the remaining distance per call: from 0 to 100 with divisor 4 the value goes
// to 25, then 43.75. A divisor of 1 lands on the goal at once, and larger ones approach it without
// overshooting.
float Ease(float value, float goal, float divisor) {
    return divisor > kSnapDivisor ? value + (goal - value) / divisor : goal;
}

vb::Vector3 Ease(const vb::Vector3& value, const vb::Vector3& goal, float divisor) {
    return divisor > kSnapDivisor ? value + (goal - value) / divisor : goal;
}

// Look along `direction` rolled by `tilt` degrees; identity for a zero direction.
vb::Quaternion TiltedLook(const vb::Vector3& direction, float tilt) {
    vb::Vector3 d = direction.normalized();
    if (d == vb::Vector3::zero()) return vb::Quaternion::identity();
    vb::Vector3 up = vb::Quaternion::AngleAxis(tilt, d) * vb::Vector3::up();
    return vb::Quaternion::LookRotation(d, up);
}

// Signed heading angle of a rotation's forward from world forward, about world up.
float HeadingAngle(const vb::Quaternion& axis) {
    return vb::Vector3::SignedAngle(vb::Vector3::forward(), axis * vb::Vector3::forward(), vb::Vector3::up());
}

}  // namespace

void CameraController::Awake() {
    _camera = GetComponent<vb::Camera>();
    if (!_cameraConfig)
        if (ConfigFinder* finder = ConfigFinder::Instance()) _cameraConfig = finder->CameraConfig();
    // The event is shared by all cameras, so the callback filters for its own. The listener id is
    // kept because OnDestroy needs it to unregister.
    _postRenderListener = vb::Camera::onPostRender.Add([ref = vb::Ref<CameraController>(this)](vb::Camera* cam) {
        // After this camera draws, the next camera draws with the map's look again.
        if (!ref || cam != ref->_camera.get()) return;
        if (GraphicsController* graphics = Service<GraphicsController>::Get()) graphics->SetCorrectGraphicsConfig(nullptr);
    });
}

void CameraController::OnDestroy() { vb::Camera::onPostRender.Remove(_postRenderListener); }

void CameraController::OnPreRender() {
    GraphicsController* graphics = Service<GraphicsController>::Get();
    if (!graphics) return;
    // The volume's look needs both the flag and a config; with either missing the map's look is
    // used.
    const GraphicsConfig* config = _useCameraVisualsVolume && _cameraVisualsVolumeGraphicsConfig
                                       ? _cameraVisualsVolumeGraphicsConfig
                                       : graphics->GetVisualsConfigForMap();
    graphics->UpdateGraphicsSettings(config, true, _camera.get());
}

void CameraController::Serialize(vb::FieldIO& io) { io("_cameraConfig", _cameraConfig); }

vb::Quaternion CameraController::CharacterAxis() {
    ICameraSubject* subject = ICameraSubject::Current();
    return subject ? subject->AxisFuture() : vb::Quaternion::identity();
}

void CameraController::UpdateCamera(const CameraConfigData& data) {
    _activeCameraConfigData = data;
    // Kept so that a later jump can rebuild its record from the preset last in use.
    _cameraConfigInUse = data.OriginalConfig;
    auto [position, rotation] = GetPositionAndRotation(data, _targetPositionOrigin, _easingValues, CharacterAxis());
    transform()->SetPositionAndRotation(position, rotation);
}

std::pair<vb::Vector3, vb::Quaternion> CameraController::GetPositionAndRotation(const CameraConfigData& data,
                                                                                const vb::Vector3& target,
                                                                                EasingValues& eased,
                                                                                const vb::Quaternion& axis) {
    // The offset is eased before the target because the target's goal contains it. An offset
    // change is therefore smoothed twice, first by its own divisor and then by the target's.
    eased._targetOffset = Ease(eased._targetOffset, GetTargetOffset(data, axis), data.TargetOffsetEasing);
    eased._targetPositionEased =
        Ease(eased._targetPositionEased, target + data.PositionOffset + eased._targetOffset, data.TargetEasing);

    // When following the heading, the goal turns against it. A heading of 90 with Polar 30 gives
    // -90 - 30 - 180 = -300, which wraps to 60.
    float polarGoal = data.RotatePolarToCharacterDirection ? -HeadingAngle(axis) - data.Polar - 180.0f : data.Polar;
    polarGoal = WrapDegrees(polarGoal);
    // Ease the short way round: bring the eased angle within half a turn of the goal first.
    float polar = eased._polar;
    // For example, from 350 to a goal of 10 the difference is 340, so the angle becomes -10 and
    // eases up through 0 instead of back through 180.
    if (polar - polarGoal < -180.0f)
        polar += 360.0f;
    else if (polar - polarGoal > 180.0f)
        polar -= 360.0f;
    eased._polar = WrapDegrees(Ease(polar, polarGoal, data.PolarEasing));

    float elevationGoal = data.Elevation;
    if (data.RotateElevationToCharacterDirection) {
        ICameraSubject* subject = ICameraSubject::Current();
        vb::Vector3 velocity = subject ? subject->PelvisVelocity().normalized() : vb::Vector3::zero();
        // Adds the signed angle from the heading to the direction of pelvis movement, measured
        // about world up.
        elevationGoal += vb::Vector3::SignedAngle(axis * vb::Vector3::forward(), velocity, vb::Vector3::up());
    }
    eased._elevation = Ease(eased._elevation, elevationGoal, data.ElevationEasing);

    eased._radius = Ease(eased._radius, data.Radius, data.RadiusEasing);
    eased._tilt = Ease(eased._tilt, data.Tilt, data.TiltEasing);
    eased._fov = Ease(eased._fov, data.FOV, data.FOVEasing);
    // The state keeps the unclamped value; the limits apply only to what the camera receives.
    ApplyFieldOfView(eased._fov);

    if (data.UseSinRotation) {
        float t = vb::Time::time();
        // The sway is added to the eased state itself, so the next call eases from the swayed
        // angle. With a snapping divisor the angle returns to its goal first, and the sway stays
        // centred on it.
        eased._polar += data.SinPolarAmount * std::sin(t * data.SinPolarSpeed);
        eased._elevation += data.SinElevationAmount * std::sin(t * data.SinElevationSpeed);
    }

    eased._lookAtOffset = Ease(eased._lookAtOffset, data.LookAtOffset, data.LookAtOffsetEasing);
    eased._nearClip = Ease(eased._nearClip, data.NearClip, data.NearClipEasing);
    if (_camera) _camera->SetNearClipPlane(eased._nearClip);

    vb::Vector3 offset = SphericalOffset(eased._radius, eased._polar, eased._elevation);
    // This branch comes after all easing, so the state keeps advancing while several targets are
    // framed. The multi-target path works out its own direction from the same eased angles.
    if (data.DynamicTargetsInView) return UpdateCameraMultiTarget(eased, data);

    vb::Vector3 position = eased._targetPositionEased + offset;
    // The look-at offset moves the aim but not the position, so it turns the camera without
    // shifting it.
    vb::Vector3 aim = eased._targetPositionEased + eased._lookAtOffset;
    return {position, TiltedLook(aim - position, eased._tilt)};
}

std::pair<vb::Vector3, vb::Quaternion> CameraController::UpdateCameraMultiTarget(const EasingValues& eased,
                                                                                 const CameraConfigData& data) const {
    // The framing list is filled by SetTargetPositions when it gets a second or third transform;
    // until then the pose is the world origin without rotation.
    if (_cameraTargets.empty()) return {vb::Vector3::zero(), vb::Quaternion::identity()};

    // Reads back the clamped angle that the easing step has just set, so the framing matches what
    // is drawn.
    float fov = _camera ? _camera->fieldOfView() : eased._fov;
    float aspect = _camera ? _camera->aspect() : 1.0f;
    float halfV = fov * vb::Mathf::Deg2Rad * 0.5f;
    // The horizontal half angle follows from the vertical one through the tangents, not by scaling
    // the angle: 45 degrees at aspect 2 gives atan(2), about 63.4.
    float halfH = std::atan(std::tan(halfV) * aspect);

    vb::Vector3 d = SphericalOffset(eased._radius, eased._polar, eased._elevation).normalized();
    // The spherical offset points from the target to the camera, so the view direction is its
    // negative. A zero radius gives no direction and falls back to identity. Tilt has no part in
    // this pose.
    vb::Quaternion look = d == vb::Vector3::zero() ? vb::Quaternion::identity()
                                                   : vb::Quaternion::LookRotation(-d, vb::Vector3::up());
    // Turning the targets by the inverse look lines them up with the camera's axes, so z is depth
    // and x and y can be framed separately.
    vb::Quaternion toCamera = vb::Quaternion::Inverse(look);

    std::vector<vb::Vector3> local;
    local.reserve(_cameraTargets.size());
    float deepest = -std::numeric_limits<float>::max();
    for (const vb::Vector3& t : _cameraTargets) {
        local.push_back(toCamera * t);
        deepest = std::max(deepest, local.back().z);
    }
    // The plane the framing is measured on lies a little beyond the farthest target.
    float plane = deepest + 3.0f;

    float xMin = std::numeric_limits<float>::max(), xMax = -xMin, yMin = xMin, yMax = -xMin;
    float tanH = std::tan(halfH), tanV = std::tan(halfV);
    for (const vb::Vector3& p : local) {
        // A target stays in view if this interval around it fits inside the view's cross-section
        // at the plane. With the plane at 13, a target at z 10 and x 2 and a tangent of 1, the
        // spread is 3 and the interval runs from -1 to 5. The plane lies beyond every target, so
        // spreads are positive.
        float spreadX = (plane - p.z) * tanH, spreadY = (plane - p.z) * tanV;
        xMin = std::min(xMin, p.x - spreadX);
        xMax = std::max(xMax, p.x + spreadX);
        yMin = std::min(yMin, p.y - spreadY);
        yMax = std::max(yMax, p.y + spreadY);
    }
    // Padding is in world units on the plane. Unequal sides also move the centre: 5 on the right
    // and 1 on the left shift it by 2.
    xMax += data.PaddingRight;
    xMin -= data.PaddingLeft;
    yMax += data.PaddingTop;
    yMin -= data.PaddingBottom;

    // Distance from the plane at which half the extent just fills the half angle. A width of 20 at
    // tangent 2 needs 5 and a height of 12 at tangent 1 needs 6; the larger one is used, so both
    // fit.
    float distanceX = (xMax - xMin) * 0.5f / tanH;
    float distanceY = (yMax - yMin) * 0.5f / tanV;
    vb::Vector3 localGoal((xMin + xMax) * 0.5f, (yMin + yMax) * 0.5f, plane - std::max(distanceX, distanceY));
    // Back from camera axes to world space, undoing the inverse look applied to the targets.
    vb::Vector3 goal = look * localGoal;

    if (data.MultiTargetMovementEasing > 0.0f) {
        // The velocity starts at zero on each call, so no momentum carries over between steps. The
        // smoothing starts from the transform's current position, and the rotation is not
        // smoothed.
        vb::Vector3 velocity = vb::Vector3::zero();
        vb::Vector3 current = transform()->position();
        goal = vb::Vector3::SmoothDamp(current, goal, velocity, data.MultiTargetMovementEasing * 0.1f,
                                       std::numeric_limits<float>::infinity(), vb::Time::deltaTime());
    }
    return {goal, look};
}

std::pair<vb::Vector3, vb::Quaternion> CameraController::GetFinalPositionAndRotation(const CameraConfigData& data,
                                                                                     const vb::Vector3& target,
                                                                                     const vb::Quaternion& axis) const {
    vb::Vector3 t = target + data.PositionOffset + data.TargetOffset;
    // No wrapping is needed here, since the angle only feeds sine and cosine, which repeat every
    // 360 degrees.
    float polar = data.RotatePolarToCharacterDirection ? -HeadingAngle(axis) - data.Polar - 180.0f : data.Polar;
    vb::Vector3 position = t + SphericalOffset(data.Radius, polar, data.Elevation);
    vb::Vector3 aim = t + data.LookAtOffset;
    return {position, TiltedLook(aim - position, _easingValues._tilt)};
}

void CameraController::JumpToFinalPositionAndRotation(const vb::Vector3& target) {
    _targetPositionOrigin = target;
    // Falls back to the default preset before the first UpdateCamera; if that is missing too, the
    // record keeps its built-in defaults.
    const ::Pellow::CameraConfig* preset = _cameraConfigInUse ? _cameraConfigInUse : _cameraConfig;
    CameraConfigData data(preset);
    // With zero divisors each Ease call returns its goal, so a single step settles the whole
    // state.
    data.TargetEasing = data.TargetOffsetEasing = data.RadiusEasing = data.PolarEasing = data.ElevationEasing = 0;
    data.TiltEasing = data.LookAtOffsetEasing = data.FOVEasing = data.NearClipEasing = 0;
    data.MultiTargetMovementEasing = 0;
    data.CartesianEasing = data.LookAtEasing = false;
    data.EasingDampner = vb::Vector3::zero();
    // The returned pose is dropped on purpose: the call is made for its effect on the easing state
    // and the camera.
    GetPositionAndRotation(data, _targetPositionOrigin, _easingValues, CharacterAxis());
}

void CameraController::SetTargetPositions(const vb::Vector3& point, const vb::Transform* second,
                                          const vb::Transform* third) {
    _targetPositionOrigin = point;
    if (!second && !third) return;
    _cameraTargets.clear();
    _cameraTargets.push_back(point);
    if (second) _cameraTargets.push_back(second->position());
    if (third) _cameraTargets.push_back(third->position());
}

void CameraController::UseCameraConfigVolume(CameraConfigVolume* volume, const vb::Transform* customTarget) {
    _cameraConfigVolume = volume;
    // Passing one point changes the primary target and leaves the framing list alone. Releasing a
    // volume with a null target keeps the last point.
    if (customTarget) SetTargetPositions(customTarget->position());
}

CameraConfigVolume* CameraController::ActiveCameraConfigVolume() const { return _cameraConfigVolume.get(); }

void CameraController::UseCameraVisualsVolume(bool use, const GraphicsConfig* config) {
    _useCameraVisualsVolume = use;
    _cameraVisualsVolumeGraphicsConfig = config;
}

void CameraController::ApplyFieldOfView(float degrees) {
    if (_camera) _camera->SetFieldOfView(std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView));
}

void CameraController::SetCameraParameters(const ::Pellow::CameraConfig* config) {
    if (!config || !_camera) return;
    ApplyFieldOfView(config->FOV);
    _camera->SetOrthographic(config->Orthographic);
    _camera->SetOrthographicSize(config->OrthSize);
}

void CameraController::SetCameraParameters(const CameraConfigData& data) {
    if (!_camera) return;
    _camera->SetOrthographic(data.Orthographic);
    _camera->SetOrthographicSize(data.OrthSize);
}

vb::Vector3 CameraController::GetTargetPosition(const ::Pellow::CameraConfig& config) const {
    return _targetPositionOrigin + config.TargetOffset;
}

vb::Vector3 CameraController::GetFinalPosition(const ::Pellow::CameraConfig& config) const {
    // Here the position offset moves the camera but not its aim, while in the eased path it shifts
    // both.
    return GetTargetPosition(config) + SphericalOffset(config.Radius, config.Polar, config.Elevation) +
           config.PositionOffet;
}

void CameraController::MoveToFinalPosition(const ::Pellow::CameraConfig& config) {
    // LookAt must follow the move, as it aims from the new position.
    transform()->SetPosition(GetFinalPosition(config));
    transform()->LookAt(GetTargetPosition(config));
}

void CameraController::JumpTarget(const vb::Vector3& newTarget) {
    // Camera and eased target shift by the same amount, so their distance and the view angle stay
    // the same and the easing does not sweep across the gap.
    vb::Vector3 delta = newTarget - _easingValues._targetPositionEased;
    transform()->SetPosition(transform()->position() + delta);
    _easingValues._targetPositionEased = newTarget;
}

vb::Vector3 CameraController::RotateTargetOffsetToAxis(const vb::Vector3& offset, const vb::Quaternion& axis) {
    // Reads the offset in the axis's own frame: z runs along its forward, x along its right and y
    // along its up. An offset of z = 2 ends up two units ahead of the figure.
    return offset.z * (axis * vb::Vector3::forward()) + offset.x * (axis * vb::Vector3::right()) +
           offset.y * (axis * vb::Vector3::up());
}

vb::Vector3 CameraController::GetTargetOffset(const CameraConfigData& data, const vb::Quaternion& axis) {
    return data.RotateTargetOffsetToCharacterDirection ? RotateTargetOffsetToAxis(data.TargetOffset, axis)
                                                       : data.TargetOffset;
}

vb::Vector3 CameraController::SphericalOffset(float radius, float polarDegrees, float elevationDegrees) {
    float p = polarDegrees * vb::Mathf::Deg2Rad, e = elevationDegrees * vb::Mathf::Deg2Rad;
    // Elevation lifts the point from the xz plane and polar turns it about y, always at the given
    // radius. Radius 10 gives (10, 0, 0) at angles 0 and 0, (0, 0, 10) at polar 90, and (0, 10, 0)
    // at elevation 90.
    return {radius * std::cos(e) * std::cos(p), radius * std::sin(e), radius * std::cos(e) * std::sin(p)};
}

float CameraController::WrapDegrees(float degrees) {
    // Floor rounds down for negative angles too, so -30 becomes 330 and 750 becomes 30. The clamp
    // catches rounding errors at the ends.
    return std::clamp(degrees - std::floor(degrees / 360.0f) * 360.0f, 0.0f, 360.0f);
}

}  // namespace Pellow
