#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "rendering/cameras/CameraConfigData.h"
#include "rendering/cameras/EasingValues.h"

namespace vb {
class Camera;
class Transform;
}  // namespace vb

namespace Pellow {

class CameraConfig;
class CameraConfigVolume;
class GraphicsConfig;
class GraphicsController;

// The follow camera: orbits an eased target on a sphere (radius, polar and elevation in degrees), rolls
// by a tilt, eases its field of view and near clip, or frames several targets at once. It has no
// schedule of its own: the owner calls UpdateCamera once per physics step; every eased value moves by
// v += (goal - v) / E per call (a snap when E <= 0.01), with no time factor.
class CameraController : public vb::Component {
public:
    // The field of view handed to the camera stays in this range, so a record that has not been filled
    // from a preset yet (field of view 0) can never make a singular projection.
    static constexpr float kMinFieldOfView = 1.0f;
    static constexpr float kMaxFieldOfView = 179.0f;

    void Awake() override;
    void OnDestroy() override;
    void OnPreRender() override;
    void Serialize(vb::FieldIO& io) override;

    // One step towards the record around the primary target; writes the pose to the transform.
    void UpdateCamera(const CameraConfigData& data);
    // Advances `eased` by one easing step towards the record, sets the camera's field of view and near
    // clip from it, and returns the pose (the state and camera change even if the pose is discarded).
    std::pair<vb::Vector3, vb::Quaternion> GetPositionAndRotation(const CameraConfigData& data,
                                                                  const vb::Vector3& target, EasingValues& eased,
                                                                  const vb::Quaternion& axis);
    // The un-eased pose of the record around the target; changes nothing.
    std::pair<vb::Vector3, vb::Quaternion> GetFinalPositionAndRotation(const CameraConfigData& data,
                                                                       const vb::Vector3& target,
                                                                       const vb::Quaternion& axis) const;
    // Makes the point the primary target and snaps the eased state to the preset in use (the pose is
    // written at the next UpdateCamera).
    void JumpToFinalPositionAndRotation(const vb::Vector3& target);

    // The primary target; with a second or third transform the framing list becomes [point, their
    // positions] (copied now); with neither the list stays as it is.
    void SetTargetPositions(const vb::Vector3& point, const vb::Transform* second = nullptr,
                            const vb::Transform* third = nullptr);
    void UseCameraConfigVolume(CameraConfigVolume* volume, const vb::Transform* customTarget);
    void UseCameraVisualsVolume(bool use, const GraphicsConfig* config);

    // Field of view (clamped), projection kind and orthographic size from a preset.
    void SetCameraParameters(const CameraConfig* config);
    // Projection kind and orthographic size only: the field of view is eased.
    void SetCameraParameters(const CameraConfigData& data);

    vb::Vector3 GetTargetPosition(const CameraConfig& config) const;
    vb::Vector3 GetFinalPosition(const CameraConfig& config) const;
    void MoveToFinalPosition(const CameraConfig& config);
    // Moves the camera with its eased target to a new target.
    void JumpTarget(const vb::Vector3& newTarget);

    static vb::Vector3 RotateTargetOffsetToAxis(const vb::Vector3& offset, const vb::Quaternion& axis);
    static vb::Vector3 GetTargetOffset(const CameraConfigData& data, const vb::Quaternion& axis);
    // Spherical offset of radius and angles in degrees: x = r cos e cos p, y = r sin e, z = r cos e sin p.
    static vb::Vector3 SphericalOffset(float radius, float polarDegrees, float elevationDegrees);
    // Into [0, 360).
    static float WrapDegrees(float degrees);

    vb::Camera* Camera() const { return _camera.get(); }
    const ::Pellow::CameraConfig* CameraConfig() const { return _cameraConfig; }
    void SetDefaultCameraConfig(::Pellow::CameraConfig* config) { _cameraConfig = config; }
    const ::Pellow::CameraConfig* CameraConfigInUse() const { return _cameraConfigInUse; }
    const CameraConfigData& ActiveCameraConfigData() const { return _activeCameraConfigData; }
    EasingValues& GetEasingValues() { return _easingValues; }
    const std::vector<vb::Vector3>& CameraTargets() const { return _cameraTargets; }
    const vb::Vector3& TargetPositionOrigin() const { return _targetPositionOrigin; }
    CameraConfigVolume* ActiveCameraConfigVolume() const;
    bool UsesCameraVisualsVolume() const { return _useCameraVisualsVolume; }
    const GraphicsConfig* CameraVisualsVolumeGraphicsConfig() const { return _cameraVisualsVolumeGraphicsConfig; }

protected:
    // The figure's heading, identity without a figure.
    static vb::Quaternion CharacterAxis();

    vb::Ref<vb::Camera> _camera;
    ::Pellow::CameraConfig* _cameraConfig = nullptr;
    const ::Pellow::CameraConfig* _cameraConfigInUse = nullptr;
    CameraConfigData _activeCameraConfigData;
    EasingValues _easingValues;
    vb::Vector3 _targetPositionOrigin;
    std::vector<vb::Vector3> _cameraTargets;

private:
    std::pair<vb::Vector3, vb::Quaternion> UpdateCameraMultiTarget(const EasingValues& eased,
                                                                   const CameraConfigData& data) const;
    void ApplyFieldOfView(float degrees);

    bool _useCameraVisualsVolume = false;
    const GraphicsConfig* _cameraVisualsVolumeGraphicsConfig = nullptr;
    vb::Ref<CameraConfigVolume> _cameraConfigVolume;
    int _postRenderListener = 0;
};

}  // namespace Pellow
