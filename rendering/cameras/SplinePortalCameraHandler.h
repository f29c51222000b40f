#pragma once
#include "rendering/cameras/EasingValues.h"
#include "rendering/cameras/PortalCameraHandler.h"
#include "rendering/cameras/TwoPointSpline.h"

namespace Pellow {

// The portal camera of type "Spline": during a passage the camera rides a two-point curve from where
// it was when the passage began to just behind the entry portal, as far along it as the figure has
// travelled, is carried through the portal when the curve passes the plane, and over the 15 units of
// travel after the curve's end blends back into the follow camera.
class SplinePortalCameraHandler : public PortalCameraHandler {
public:
    static constexpr float cStartTransitionDistance = 8.0f;
    static constexpr float cStartRotateDistance = 10.0f;
    static constexpr float cPortalEdgeOffset = 1.0f;
    static constexpr float cNearPortalCheckDistance = 10.0f;
    static constexpr float cHandBackDistance = 15.0f;

    void Reset() override;
    void PortalCameraHandeling(CameraController* cameraController, CameraConfigData& configData,
                               const CameraConfig* postTeleportConfig) override;

    const TwoPointSpline& Spline() const { return _spline; }
    bool SplineEndReached() const { return _splineEndReached; }
    bool TargetPassedThroughPortalPlane() const { return _targetPassedThroughPortalPlane; }
    const vb::Vector3& NoTeleportTargetPositionAtSplineEnd() const { return _noTeleportTargetPositionAtSplineEnd; }
    const vb::Vector3& InitialCameraPosition() const { return _initialCameraPosition; }
    const vb::Vector3& FinalPosition() const { return _finalPosition; }
    const vb::Quaternion& FinalRotation() const { return _finalRotation; }
    // Segments of the curve's drawn polyline: twice its length, to the nearest whole number (ties to even).
    static int DrawnSegments(float length);

private:
    void OnPassageBegun(const PortalPassageState& passage, CameraController& camera) override;
    void PostTeleportCamera(CameraController& camera, const vb::Vector3& q);
    // The design aids of a step around the un-teleported target q.
    void DrawDebug(const vb::Vector3& camera, const vb::Vector3& q) const;

    TwoPointSpline _spline;
    bool _targetPassedThroughPortalPlane = false;
    vb::Vector3 _initialCameraPosition;
    vb::Quaternion _initialCameraRotation = vb::Quaternion::identity();
    vb::Vector3 _initialTargetPosition;
    vb::Vector3 _backTeleportedActualCameraPosition;
    vb::Quaternion _backTeleportedActualCameraRotation = vb::Quaternion::identity();
    EasingValues _preTargetTeleportEasingValues;
    bool _splineEndReached = false;
    vb::Vector3 _noTeleportTargetPositionAtSplineEnd;
    vb::Vector3 _finalPosition;
    vb::Quaternion _finalRotation = vb::Quaternion::identity();
    float _targetDistanceFromPlaneNormalized = 0.0f;
};

}  // namespace Pellow
