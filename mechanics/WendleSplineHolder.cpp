/*
 * Builds a track's meshes from a path in world space: a visible one swept from the track profile,
 * with optional shapes placed along it, and a surface for collision. SetInputSplinePath drives it
 * all: it copies the path, has Samples turn it into points with frames, and builds both meshes
 * from those same samples so that they line up. Each mesh needs its target object and a profile of
 * at least two points; without them it is skipped and the other is still built.
 */
#include "mechanics/WendleSplineHolder.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace Pellow {

VB_COMPONENT(WendleSplineHolder);

namespace {
constexpr int cSamplesPerSegment = 12;

// The name must match exactly, capitals included. Null for another name makes the caller leave the
// placed shapes out.
std::shared_ptr<vb::Mesh> ShapeNamed(const std::string& name) {
    static const std::pair<const char*, vb::PrimitiveType> shapes[] = {
        {"Cube", vb::PrimitiveType::Cube}, {"Sphere", vb::PrimitiveType::Sphere},
        {"Capsule", vb::PrimitiveType::Capsule}, {"Cylinder", vb::PrimitiveType::Cylinder}};
    for (auto& [n, type] : shapes)
        if (name == n) return vb::Mesh::GetPrimitive(type);
    return nullptr;
}

// Puts a mesh built in world space on an object standing unturned at the origin.
void Show(vb::GameObject* go, const std::shared_ptr<vb::Mesh>& mesh) {
    if (!go) return;
    vb::Transform* parent = go->transform()->parent();
    // Taken off its parent first, so that the scale of one set below is its world scale too; under
    // a scaled or turned parent the world-space vertices would be shown distorted. Rejoining the
    // parent keeps that world pose.
    go->transform()->SetParent(nullptr, false);
    go->transform()->SetPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
    go->transform()->SetLocalScale(vb::Vector3::one());
    go->transform()->SetParent(parent, true);
    auto* filter = go->GetComponent<vb::MeshFilter>();
    if (!filter) filter = go->AddComponent<vb::MeshFilter>();
    filter->SetMesh(mesh);
}
}  // namespace

void WendleSplineHolder::Serialize(vb::FieldIO& io) {
    io("_trackProfile", _trackProfile);
    io("_placedMesh", _placedMesh);
    io("_placedCount", _placedCount);
    io("_placedScale", _placedScale);
    io("_placedOffset", _placedOffset);
    io("_surfaceProfile", _surfaceProfile);
    io("_meshObject", _meshObject);
    io("_colliderObject", _colliderObject);
    // A negative count from the file becomes 0, which means no placed shapes.
    if (io.reading()) _placedCount = std::max(_placedCount, 0);
}

std::vector<vb::SplineSample> WendleSplineHolder::Samples() const {
    const Spline& path = _inputSplinePath;
    // The extra sample closes the last step: three segments give 3 * 12 + 1 = 37 samples, with
    // fractions from exactly 0 to 1. Counting at least one segment keeps n at 13 or more, so n - 1
    // is never zero.
    int n = std::max(path.segmentCount(), 1) * cSamplesPerSegment + 1;
    std::vector<vb::Vector3> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) points.push_back(path.Evaluate(static_cast<float>(i) / (n - 1)));
    auto samples = vb::SplineMesh::FramesFromPoints(points);
    // The curve's own frames where it has them, so that the track and a vessel snapped to it agree.
    for (auto& s : samples)
        if (path.Tangent(s.percent) != vb::Vector3::zero()) {
            // Where the tangent is zero the curve has no direction to turn to, and the frame
            // worked out from the neighbouring points stays.
            vb::Quaternion r = path.Orientation(s.percent);
            s.forward = r * vb::Vector3::forward();
            s.right = r * vb::Vector3::right();
            s.up = r * vb::Vector3::up();
        }
    return samples;
}

void WendleSplineHolder::SetInputSplinePath(const Spline& path) {
    _inputSplinePath = path;
    // Both are dropped before the early return, so a path too short to build from leaves the
    // holder with no mesh of the previous one.
    _trackMesh.reset();
    _surfaceMesh.reset();
    if (path.points().size() < 2) return;
    const auto samples = Samples();
    using Channel = vb::SplineMesh::Channel;
    if (_meshObject && _trackProfile.size() >= 2) {
        vb::SplineMesh track;
        Channel main;
        main.name = "Track";
        main.profile = _trackProfile;
        // One repeat for each full 4 units of length: a path of 30 gets 7, and one of 3 would get
        // 0 but is raised to 1.
        main.count = std::max(1, static_cast<int>(path.Length() / 4.0f));
        main.doubleSided = true;
        track.AddChannel(main);
        if (auto shape = ShapeNamed(_placedMesh); shape && _placedCount > 0) {
            Channel placed;
            placed.name = "Placed";
            placed.kind = Channel::Kind::Place;
            placed.mesh = shape;
            placed.count = _placedCount;
            placed.scale = _placedScale;
            placed.offset = _placedOffset;
            track.AddChannel(placed);
        }
        _trackMesh = track.Build(samples);
        Show(_meshObject.get(), _trackMesh);
    }
    if (_colliderObject && _surfaceProfile.size() >= 2) {
        vb::SplineMesh surface;
        Channel collision;
        collision.name = "Collision";
        collision.profile = _surfaceProfile;
        surface.AddChannel(collision);
        _surfaceMesh = surface.Build(samples);
        Show(_colliderObject.get(), _surfaceMesh);
        // The collider is fed only if the object already has one; unlike the mesh filter in Show,
        // it is not added here.
        if (auto* collider = _colliderObject->GetComponent<vb::MeshCollider>(); collider && _surfaceMesh)
            collider->SetMesh(_surfaceMesh->vertices(), _surfaceMesh->triangles());
    }
}

}  // namespace Pellow
