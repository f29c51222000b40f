#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "gameflow/Spline.h"
#include "mechanics/ResetSubscription.h"
#include "mechanics/WendleTrackType.h"

namespace vb {
class CapsuleCollider;
class Transform;
}  // namespace vb

namespace Pellow {

class LevelTarget;
class WendleSplineHolder;

// A ridden track laid along a designer's path: when its map loads it puts an instance of the track
// template for its type under its generator parent, feeds it the path, and lays a row of trigger
// capsules along the path (tagged "LevelSpline") so that a vessel touching one knows the track it is on.
class WendleSplineGenerator : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Replaces the track under the generator parent by the template of the track type, then the triggers.
    // False (and nothing built) for a track type without a template.
    bool SetupTrack();
    // Replaces every child of the trigger parent by `_segmentTriggerColliderCount` new capsules.
    void SetupColliders();
    void OnReset() {}

    // The path in world space (the file gives it in the generator's own frame).
    const Spline& TrackPathSpline() const { return _world; }
    std::optional<std::vector<vb::Vector3>> PathSplinePoints() const;
    LevelTarget* GetLevelTarget() const { return _levelTarget.get(); }
    const std::vector<vb::Ref<vb::CapsuleCollider>>& SegmentPathColliders() const { return _segmentPathColliders; }
    WendleSplineHolder* Track() const { return _track.get(); }
    // The template prefab for a track type; empty for a type without one.
    std::string TemplateFor(WendleTrackType type) const;

    void SetTrackType(WendleTrackType type) { _wendleTrackType = type; }
    void SetSegmentTriggerColliderCount(int count) { _segmentTriggerColliderCount = count; }
    void SetPath(std::vector<vb::Vector3> localPoints);
    void SetParents(vb::Transform* colliderParent, vb::Transform* generatorParent) {
        _trackPathSplineColliderParent = colliderParent;
        _trackGeneratorParent = generatorParent;
    }

private:
    WendleTrackType _wendleTrackType = WendleTrackType::Railtrack;
    Spline _trackPathSpline;
    vb::Ref<vb::Transform> _trackPathSplineColliderParent;
    vb::Ref<vb::Transform> _trackGeneratorParent;
    vb::Ref<LevelTarget> _levelTarget;
    int _segmentTriggerColliderCount = 0;
    float _triggerRadius = 4.0f;
    float _triggerHeight = 4.0f;
    std::vector<vb::Ref<vb::CapsuleCollider>> _segmentPathColliders;
    std::string _railTrackWendlePrefab = "TrackRailtrack";
    std::string _rollerCoasterWendlePrefab = "TrackRollercoaster";
    std::string _splineOnlyWendlePrefab = "TrackSplineOnly";
    std::string _surfaceColliderOnlyWendlePrefab = "TrackSurfaceColliderOnly";

    Spline _world;
    vb::Ref<WendleSplineHolder> _track;
    ResetSubscription _reset;
};

}  // namespace Pellow
