#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/SplineMesh.h"
#include "gameflow/Spline.h"

namespace vb {
class GameObject;
class Mesh;
}  // namespace vb

namespace Pellow {

// The root of a track template: given the path it is laid along, it builds the track's visible mesh
// (an extruded cross-section, optionally with copies of a shape placed along it, such as sleepers)
// and its riding surface (a mesh collider from a second cross-section). A template leaves out what
// it does not have: a bare spline has no collider, a collider-only surface shows nothing.
class WendleSplineHolder : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;

    // The path (world space) the track follows; setting it builds the track.
    const Spline& InputSplinePath() const { return _inputSplinePath; }
    void SetInputSplinePath(const Spline& path);

    vb::GameObject* MeshObject() const { return _meshObject.get(); }
    vb::GameObject* ColliderObject() const { return _colliderObject.get(); }
    const std::shared_ptr<vb::Mesh>& TrackMesh() const { return _trackMesh; }
    const std::shared_ptr<vb::Mesh>& SurfaceMesh() const { return _surfaceMesh; }

private:
    std::vector<vb::SplineSample> Samples() const;

    std::vector<vb::Vector2> _trackProfile;
    std::string _placedMesh;
    int _placedCount = 0;
    vb::Vector3 _placedScale = vb::Vector3::one();
    vb::Vector2 _placedOffset;
    std::vector<vb::Vector2> _surfaceProfile;
    vb::Ref<vb::GameObject> _meshObject;
    vb::Ref<vb::GameObject> _colliderObject;

    Spline _inputSplinePath;
    std::shared_ptr<vb::Mesh> _trackMesh, _surfaceMesh;
};

}  // namespace Pellow
