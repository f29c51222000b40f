#pragma once
#include <optional>
#include <string>
#include <vector>

#include "character/ISlideRide.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/SplineMesh.h"
#include "gameflow/Spline.h"
#include "gameflow/aids/ISlidePathPreview.h"
#include "mechanics/ResetSubscription.h"

namespace vb {
class CapsuleCollider;
class GameObject;
class MeshCollider;
class MeshRenderer;
class Transform;
}  // namespace vb

namespace Pellow {

class LevelTarget;
class SlideTriggerCollider;

// A chute laid along a spline. It builds its surface, lips, beams and solid collider along the path
// and a row of trigger capsules that tell the figure it is on the slide; the riding figure asks it
// where the chute runs, and at the end it is thrown on towards the level's next aim point.
class Slide : public vb::Component, public ISlideRide, public ISlidePathPreview {
public:
    // ---- What the launch path predictor reads ----
    vb::Vector3 SplineEndPosition() const override { return _world.Evaluate(1.0f); }
    vb::Vector3 SplinePositionAtPercent(float percent) const override { return _world.Evaluate(percent); }
    float SplineLength() const override { return _world.Length(); }

    void Serialize(vb::FieldIO& io) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- ISlideRide ----
    vb::Vector3 GetFireVelocity(const vb::Vector3& firePosition) const override {
        return GetFireDirection(firePosition, false) * _slideExitForce;
    }
    vb::Vector3 GetNewAxis(const std::optional<vb::Vector3>& firePosition) const override;
    float ProjectFraction(const vb::Vector3& point) const override { return _world.Project(point); }
    bool ModifyPlayerVelocityToReachNextTarget() const override { return _modifyPlayerVelocityToReachNextTarget; }
    void ToggleSlideCollision(bool shouldCollide) override;
    float GetTurnAmountOnSlide(const vb::Vector3& characterAxis, const vb::Vector3& worldPos) const override;
    vb::Vector3 GetForwardPositionFromOffset(const vb::Vector3& characterAxis, const vb::Vector3& worldPos,
                                             float offset) const override;

    vb::Vector3 GetFireDirection(const std::optional<vb::Vector3>& landingPosition, bool debugMode) const;
    vb::Vector3 GetPositionOnSlide(const vb::Vector3& worldPos) const;
    vb::Vector3 GetForwardPositionOnSlide(const vb::Vector3& characterAxis, const vb::Vector3& worldPos) const;

    // Rebuilds the chute, lips, beams and collision mesh from the spline, then the trigger capsules.
    void CreateOrUpdateSlide();
    void CreateTriggerCollisions();
    void OnReset();

    // The path in world space (the file gives it in the slide's own frame).
    const Spline& SplineComputer() const { return _world; }
    // New control points in the slide's frame; takes effect at the next rebuild.
    void SetSpline(std::vector<vb::Vector3> localPoints) { _splineComputer.SetPoints(std::move(localPoints)); }
    float SlideExitForce() const { return _slideExitForce; }
    vb::MeshCollider* SplineMeshCollider() const { return _splineMeshCollider.get(); }
    const std::vector<vb::Ref<vb::CapsuleCollider>>& SlideCapsuleColliders() const { return _slideCapsuleColliders; }
    const vb::SplineMesh& SlideMesh() const { return _slideMesh; }
    const vb::SplineMesh& PolesMesh() const { return _polesMesh; }
    // Frames of the spline as the meshes were built along it.
    std::vector<vb::SplineSample> SampleSpline() const;

private:
    // The spline's sideways direction at a percent (world up across its tangent).
    vb::Vector3 RightAt(float percent) const;

    float _slideExitForce = 15.0f;
    float _customAngle = 0;
    bool _modifyPlayerVelocityToReachNextTarget = true;
    Spline _splineComputer;
    Spline _world;
    std::vector<vb::Ref<vb::CapsuleCollider>> _slideCapsuleColliders;
    int _poleCount = 4;
    float _poleWidth = 1.0f;
    // The chute's cross-section (x sideways, y up); the lips and beams are built-in shapes by name.
    std::vector<vb::Vector2> _slideMainMesh;
    std::string _slideStartLipMesh = "Cube";
    std::string _slideEndLipMesh = "Cube";
    std::string _slidePolesMesh = "Cylinder";
    int _slideMeshCount = 1;
    vb::Vector3 _meshScale = vb::Vector3::one();
    vb::Vector3 _meshRotationOffset;
    vb::Vector3 _beamMeshPositionOffset;
    vb::Vector3 _beamMeshScaleOffset;
    int _triggerColliderCount = 4;
    float _triggerLengthOffset = 0;
    float _triggerRadius = 4.0f;
    vb::Ref<vb::GameObject> _splineSlideMesh;
    vb::Ref<vb::GameObject> _polesSplineMesh;
    vb::Ref<vb::GameObject> _splineCollider;
    vb::Ref<vb::Transform> _splineTriggers;
    vb::Ref<vb::MeshRenderer> _meshRenderer;
    vb::Ref<SlideTriggerCollider> _slideTriggerCollider;
    vb::Ref<vb::MeshCollider> _splineMeshCollider;
    vb::Ref<LevelTarget> _levelTarget;

    vb::SplineMesh _slideMesh, _polesMesh, _collisionMesh;
    ResetSubscription _reset;
};

}  // namespace Pellow
