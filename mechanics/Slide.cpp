/*
 * Builds a slide from spline control points and answers questions about riding and leaving it.
 * CreateOrUpdateSlide turns the points into the world-space spline _world, samples it, and makes
 * from the samples the drawn channel, the beams and a simplified solid surface; trigger capsules
 * are then laid along the same spline. The queries project a world position onto _world and read a
 * point or tangent there, so the slide must be built before they are asked. Start does the
 * building, and a reset makes the surface solid again.
 */
#include "mechanics/Slide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "gameflow/LevelTarget.h"
#include "mechanics/RedirectRule.h"
#include "mechanics/SlideTriggerCollider.h"

namespace Pellow {

VB_COMPONENT(Slide);

namespace {
// Samples per spline segment for the built meshes.
constexpr int cSamplesPerSegment = 12;

// The match is exact and case-sensitive; a name that isn't in the table gives a null mesh.
std::shared_ptr<vb::Mesh> ShapeNamed(const std::string& name) {
    static const std::pair<const char*, vb::PrimitiveType> shapes[] = {
        {"Cube", vb::PrimitiveType::Cube},         {"Sphere", vb::PrimitiveType::Sphere},
        {"Capsule", vb::PrimitiveType::Capsule},   {"Cylinder", vb::PrimitiveType::Cylinder},
        {"Plane", vb::PrimitiveType::Plane},       {"Quad", vb::PrimitiveType::Quad}};
    for (auto& [n, type] : shapes)
        if (name == n) return vb::Mesh::GetPrimitive(type);
    return nullptr;
}

// A shallow U when the file gives no cross-section.
std::vector<vb::Vector2> DefaultProfile() {
    // The points run from left to right: a flat floor from -0.6 to 0.6, with sides rising to 0.6
    // at a total width of 2.4.
    return {{-1.2f, 0.6f}, {-1.0f, 0.1f}, {-0.6f, 0.0f}, {0.6f, 0.0f}, {1.0f, 0.1f}, {1.2f, 0.6f}};
}

// How far the solid surface may stray from the drawn one.
constexpr float cCollisionTolerance = 0.01f;

// A cross-section's point on a frame, as the extruded channel places it.
vb::Vector3 RingPoint(const vb::SplineSample& r, const vb::SplineMesh::Channel& c, const vb::Quaternion& tilt, size_t k) {
    // Scaling comes before the tilt. The z value is zero until the tilt produces one, which is why
    // the depth scale is applied afterwards, on the next line.
    vb::Vector3 local = tilt * vb::Vector3(c.profile[k].x * c.scale.x, c.profile[k].y * c.scale.y, 0);
    return r.position + r.right * (local.x + c.offset.x) + r.up * (local.y + c.offset.y) + r.forward * (local.z * c.scale.z);
}

// The fewest frames whose straight stretches stay within the tolerance of the surface the given frames
// sweep: a frame between two kept ones is dropped while every point of its cross-section lies that
// close to where the stretch between them passes. Straight runs keep only their ends.
std::vector<vb::SplineSample> CollisionFrames(const std::vector<vb::SplineSample>& samples,
                                              const vb::SplineMesh::Channel& c) {
    // Two frames or fewer have nothing between them to drop, and a profile of one point sweeps no
    // surface.
    if (samples.size() <= 2 || c.profile.size() < 2) return samples;
    const vb::Quaternion tilt = vb::Quaternion::Euler(c.rotationOffset);
    auto fits = [&](size_t a, size_t b) {
        float span = samples[b].distance - samples[a].distance;
        // Frames at the same distance can't be interpolated between. Refusing them also avoids a
        // division by zero.
        if (span <= 0) return false;
        for (size_t i = a + 1; i < b; ++i) {
            // The share of the stretch is taken by distance and not by index: a frame at distance
            // 3 between frames at 2 and 6 is compared at t = 0.25.
            float t = (samples[i].distance - samples[a].distance) / span;
            for (size_t k = 0; k < c.profile.size(); ++k) {
                vb::Vector3 straight = vb::Vector3::LerpUnclamped(RingPoint(samples[a], c, tilt, k),
                                                                  RingPoint(samples[b], c, tilt, k), t);
                if (vb::Vector3::Distance(straight, RingPoint(samples[i], c, tilt, k)) > cCollisionTolerance) return false;
            }
        }
        return true;
    };
    std::vector<vb::SplineSample> kept{samples.front()};
    size_t from = 0;
    // Stretches the current run as far as it will go. The search starts at 2 because neighbours
    // have nothing between them. If frame 0 reaches 3 but not 4, frame 3 is kept and becomes the
    // new start, and the next test is 3 against 5.
    for (size_t next = 2; next < samples.size(); ++next)
        if (!fits(from, next)) {
            from = next - 1;
            kept.push_back(samples[from]);
        }
    // The run's start is at most the second-to-last frame, so the last one is never added twice.
    kept.push_back(samples.back());
    return kept;
}
}  // namespace

void Slide::Serialize(vb::FieldIO& io) {
    io("_slideExitForce", _slideExitForce);
    io("_customAngle", _customAngle);
    io("_modifyPlayerVelocityToReachNextTarget", _modifyPlayerVelocityToReachNextTarget);
    io("_splineComputer", _splineComputer);
    io("_slideCapsuleColliders", _slideCapsuleColliders);
    io("_poleCount", _poleCount);
    io("_poleWidth", _poleWidth);
    io("_slideMainMesh", _slideMainMesh);
    io("_slideStartLipMesh", _slideStartLipMesh);
    io("_slideEndLipMesh", _slideEndLipMesh);
    io("_slidePolesMesh", _slidePolesMesh);
    io("_slideMeshCount", _slideMeshCount);
    io("_meshScale", _meshScale);
    io("_meshRotationOffset", _meshRotationOffset);
    io("_beamMeshPositionOffset", _beamMeshPositionOffset);
    io("_beamMeshScaleOffset", _beamMeshScaleOffset);
    io("_triggerColliderCount", _triggerColliderCount);
    io("_triggerLengthOffset", _triggerLengthOffset);
    io("_triggerRadius", _triggerRadius);
    io("_splineSlideMesh", _splineSlideMesh);
    io("_polesSplineMesh", _polesSplineMesh);
    io("_splineCollider", _splineCollider);
    io("_splineTriggers", _splineTriggers);
    io("_meshRenderer", _meshRenderer);
    io("_slideTriggerCollider", _slideTriggerCollider);
    // Limits the counts on loading only. A poleCount of -3 becomes 0, while the main channel keeps
    // at least one piece.
    if (io.reading()) {
        _poleCount = std::max(_poleCount, 0);
        _slideMeshCount = std::max(_slideMeshCount, 1);
        _triggerColliderCount = std::max(_triggerColliderCount, 0);
    }
}

// A spline needs two points to have a direction. The build comes before the collider check because
// the build is what looks the collider up.
void Slide::Start() {
    if (_splineComputer.points().size() >= 2)
        CreateOrUpdateSlide();
    else
        vb::Log::Error("The SlideGenerator attempted to rebuild the spline but it was missing a SplineComputer!");
    _levelTarget = GetComponent<LevelTarget>();
    if (!_levelTarget) vb::Log::Error("SlideGenerator missing LevelTarget component!");
    if (!_splineMeshCollider) vb::Log::Error("Spline Mesh Collider not found!");
}

void Slide::OnEnable() {
    _reset.Subscribe(this, [this] { OnReset(); });
}

void Slide::OnDisable() { _reset.Unsubscribe(); }

// Gives the frames that the meshes are built from. It reads _world, so the control points must
// have been set first.
std::vector<vb::SplineSample> Slide::SampleSpline() const {
    // Three segments give 37 points, with percents in steps of 1/36. Counting at least one segment
    // keeps the divisor n - 1 at 12 or more.
    int n = std::max(_world.segmentCount(), 1) * cSamplesPerSegment + 1;
    std::vector<vb::Vector3> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) points.push_back(_world.Evaluate(static_cast<float>(i) / (n - 1)));
    auto samples = vb::SplineMesh::FramesFromPoints(points);
    // The spline's own tangents are exact; the point differences only stand in where it has none.
    for (auto& s : samples)
        if (vb::Vector3 t = _world.Tangent(s.percent); t != vb::Vector3::zero()) {
            s.forward = t;
            // The sideways axis comes from RightAt and is horizontal, so the channel follows
            // slopes and bends without banking. Taking up as forward cross right keeps the three
            // axes square to each other.
            s.right = RightAt(s.percent);
            s.up = vb::Vector3::Cross(s.forward, s.right).normalized();
        }
    return samples;
}

void Slide::CreateOrUpdateSlide() {
    // The beams' object is not required here, since the place step below skips a missing one.
    if (!_splineSlideMesh || !_splineCollider || !_splineTriggers || !_meshRenderer) {
        vb::Log::Error("Tried to build Spline, internal component(s) are missing!");
        return;
    }
    std::vector<vb::Vector3> world;
    // The control points are stored relative to this object. Converting them on every build lets a
    // rebuild follow a slide that has been moved.
    for (const vb::Vector3& p : _splineComputer.points()) world.push_back(transform()->TransformPoint(p));
    _world.SetPoints(std::move(world));

    // Channels and triggers from an earlier build go first; otherwise a rebuild would add a second
    // set to the old one.
    _slideMesh.RemoveAllChannels();
    _polesMesh.RemoveAllChannels();
    _collisionMesh.RemoveAllChannels();
    // Runs backwards so that removing a child doesn't shift those still to be visited. Destruction
    // is immediate because CreateTriggerCollisions collects the capsules under this parent later
    // in the same call.
    for (int i = _splineTriggers->childCount() - 1; i >= 0; --i) vb::DestroyImmediate(_splineTriggers->GetChild(i)->gameObject());
    _slideCapsuleColliders.clear();

    using Channel = vb::SplineMesh::Channel;
    Channel main;
    main.name = "Main Slide";
    // Fewer than two points make no strip, so the default cross-section steps in.
    main.profile = _slideMainMesh.size() >= 2 ? _slideMainMesh : DefaultProfile();
    main.scale = _meshScale;
    main.rotationOffset = _meshRotationOffset;
    main.count = _slideMeshCount;
    main.uvScale = vb::Vector2(1, 0.25f);
    main.doubleSided = true;
    _slideMesh.AddChannel(main);
    for (int end = 0; end < 2; ++end) {
        Channel lip;
        lip.name = end == 0 ? "Slide Start Lip" : "Slide End Lip";
        lip.kind = Channel::Kind::Place;
        lip.mesh = ShapeNamed(end == 0 ? _slideStartLipMesh : _slideEndLipMesh);
        // Equal clip ends pin the lip to one spot: 0 is the start of the spline, 1 its end.
        lip.clipFrom = lip.clipTo = end == 0 ? 0.0f : 1.0f;
        // The factor 2.4 equals the width of the default cross-section, -1.2 to 1.2. The lip does
        // not widen with a profile from the file.
        lip.scale = vb::Vector3::Scale(_meshScale, {2.4f, 0.2f, 0.3f});
        lip.rotationOffset = _meshRotationOffset;
        _slideMesh.AddChannel(lip);
    }
    Channel beams;
    beams.name = "Slide Beams";
    beams.kind = Channel::Kind::Place;
    beams.mesh = ShapeNamed(_slidePolesMesh);
    // The beam shapes are a metre across; the width factor scales them directly.
    beams.scale = vb::Vector3(_poleWidth, _poleWidth, _poleWidth) + _beamMeshScaleOffset;
    beams.rotationOffset = _meshRotationOffset;
    // Keeps the beams off the first and last tenth of the slide.
    beams.clipFrom = 0.1f;
    beams.clipTo = 0.9f;
    beams.offset = vb::Vector2(_beamMeshPositionOffset.x, _beamMeshPositionOffset.y);
    beams.overrideNormal = true;
    beams.count = _poleCount;
    _polesMesh.AddChannel(beams);
    // Copied from the main channel so that the solid surface keeps the drawn one's profile, scale
    // and tilt; a change to main has to come before this line.
    Channel collision = main;
    collision.name = "Collision";
    collision.doubleSided = false;
    _collisionMesh.AddChannel(collision);

    const auto samples = SampleSpline();
    // The meshes are built in world space; their objects sit at the world origin unturned.
    auto place = [&](vb::GameObject* go, const vb::SplineMesh& generator,
                     const std::vector<vb::SplineSample>& frames) -> std::shared_ptr<vb::Mesh> {
        if (!go) return nullptr;
        // The object is detached, set to the identity pose and then attached again with its world
        // pose kept. Otherwise the parent's transform would be applied on top of world-space
        // vertices: with the slide at x = 5, a vertex at x = 7 would show up at 12.
        go->transform()->SetParent(nullptr, false);
        go->transform()->SetPositionAndRotation(vb::Vector3::zero(), vb::Quaternion::identity());
        go->transform()->SetLocalScale(vb::Vector3::one());
        go->transform()->SetParent(transform(), true);
        auto mesh = generator.Build(frames);
        auto* filter = go->GetComponent<vb::MeshFilter>();
        if (!filter) filter = go->AddComponent<vb::MeshFilter>();
        filter->SetMesh(mesh);
        return mesh;
    };
    place(_splineSlideMesh.get(), _slideMesh, samples);
    place(_polesSplineMesh.get(), _polesMesh, samples);
    // The solid surface is the drawn one with its straight stretches in one piece: far fewer triangles
    // for the figure's limbs to be tested against.
    auto collisionMesh = place(_splineCollider.get(), _collisionMesh, CollisionFrames(samples, collision));
    _splineMeshCollider = _splineCollider->GetComponent<vb::MeshCollider>();
    if (vb::MeshCollider* collider = _splineMeshCollider.get(); collider && collisionMesh)
        collider->SetMesh(collisionMesh->vertices(), collisionMesh->triangles());
    // This mesh exists for collision; drawing it would overlay the visible channel.
    if (auto* render = _splineCollider->GetComponent<vb::MeshRenderer>()) render->SetEnabled(false);

    // A marker set in the file is kept; the lookup is a fallback. Init hands it this slide.
    if (!_slideTriggerCollider) _slideTriggerCollider = _splineTriggers->gameObject()->GetComponent<SlideTriggerCollider>();
    if (SlideTriggerCollider* marker = _slideTriggerCollider.get()) marker->Init(this);
    // Comes last because it places the capsules along _world and expects the old ones to be gone.
    CreateTriggerCollisions();
}

// Splits the spline into equal steps of percent and covers each step with one straight capsule
// from end to end.
void Slide::CreateTriggerCollisions() {
    vb::Transform* parent = _splineTriggers.get();
    if (!parent) return;
    const int n = _triggerColliderCount;
    auto collect = [&] {
        _slideCapsuleColliders.clear();
        for (vb::CapsuleCollider* c : parent->gameObject()->GetComponentsInChildren<vb::CapsuleCollider>(true))
            _slideCapsuleColliders.emplace_back(c);
    };
    // Existing capsules are counted first, so that only the missing ones are created; collecting
    // again afterwards brings the new ones into the list.
    collect();
    if (static_cast<int>(_slideCapsuleColliders.size()) != n) {
        for (int i = static_cast<int>(_slideCapsuleColliders.size()); i < n; ++i) {
            vb::GameObject* go = vb::GameObject::Create("SimpleCollider", gameObject()->scene());
            go->transform()->SetParent(parent, false);
            go->AddComponent<vb::CapsuleCollider>();
        }
        collect();
    }
    for (int k = 0; k < n && k < static_cast<int>(_slideCapsuleColliders.size()); ++k) {
        vb::CapsuleCollider* capsule = _slideCapsuleColliders[k].get();
        // With four capsules, the one at k = 1 spans 0.25 to 0.5. A count of 0 never enters the
        // loop, so n can't be a zero divisor.
        vb::Vector3 p0 = _world.Evaluate(static_cast<float>(k) / n);
        vb::Vector3 p1 = _world.Evaluate(static_cast<float>(k + 1) / n);
        vb::Transform* t = capsule->transform();
        t->SetPosition((p0 + p1) * 0.5f);
        // D2: a zero-length piece keeps the rotation it has.
        if (vb::Vector3 along = p1 - p0; along.magnitude() > RedirectRule::cZeroLength)
            t->SetRotation(vb::Quaternion::LookRotation(along, vb::Vector3::up()));
        // _triggerRadius works as a diameter here: a value of 1 gives a capsule radius of 0.5.
        capsule->SetRadius(_triggerRadius * 0.5f);
        // The offset lengthens a capsule beyond its piece: a piece of 3 with an offset of 0.5
        // gives 3.5, so neighbours overlap and leave no gap at the joints.
        capsule->SetHeight((p1 - p0).magnitude() + _triggerLengthOffset);
        // Axis 2 is the local z axis, the one LookRotation has just turned along the piece.
        capsule->SetDirection(2);
        capsule->gameObject()->SetTag("Slide");
        capsule->SetIsTrigger(true);
    }
    if (_splineCollider) _splineMeshCollider = _splineCollider->GetComponent<vb::MeshCollider>();
    if (!_splineMeshCollider) vb::Log::Error("Spline Mesh Collider not found!");
}

// Horizontal whatever the slope, because it is square to world up: a tangent of (0, 0, 1) gives
// (1, 0, 0).
vb::Vector3 Slide::RightAt(float percent) const {
    vb::Vector3 t = _world.Tangent(percent);
    return vb::Vector3::Cross(vb::Vector3::up(), t).normalized();
}

// Gathers the slide's settings and leaves the choice of direction to RedirectRule. The fallback is
// built from the tangent and sideways axis at percent 1, so it refers to the spline's end even for
// a figure that rides towards the start.
vb::Vector3 Slide::GetFireDirection(const std::optional<vb::Vector3>& landingPosition, bool debugMode) const {
    RedirectRule::Input in;
    in.ownTarget = _levelTarget.get();
    in.launchPoint = landingPosition;
    in.force = _slideExitForce;
    in.customAngle = _customAngle;
    in.debugMode = debugMode;
    in.acceptTargetWithoutTransform = true;
    in.fallbackDirection = RedirectRule::Tilted(_world.Tangent(1.0f), RightAt(1.0f), _customAngle);
    return RedirectRule::Direction(in);
}

// Derived from the same direction the figure is fired in, so axis and launch agree when both are
// given the same position.
vb::Vector3 Slide::GetNewAxis(const std::optional<vb::Vector3>& firePosition) const {
    return RedirectRule::NewAxis(GetFireDirection(firePosition, false));
}

vb::Vector3 Slide::GetPositionOnSlide(const vb::Vector3& worldPos) const { return _world.Evaluate(_world.Project(worldPos)); }

// The tangent points from the spline's start to its end, so it is flipped for a figure riding the
// other way. At a dot product of exactly 0 the reversed tangent is returned.
vb::Vector3 Slide::GetForwardPositionOnSlide(const vb::Vector3& characterAxis, const vb::Vector3& worldPos) const {
    vb::Vector3 t = _world.Tangent(_world.Project(worldPos));
    return vb::Vector3::Dot(t, characterAxis) > 0 ? t : -t;
}

vb::Vector3 Slide::GetForwardPositionFromOffset(const vb::Vector3& characterAxis, const vb::Vector3& worldPos,
                                                float offset) const {
    if (offset == 0) return GetForwardPositionOnSlide(characterAxis, worldPos);
    float p = _world.Project(worldPos);
    float length = _world.Length();
    // Riding against the spline, "ahead" lies towards its start.
    float s = vb::Vector3::Dot(characterAxis, _world.Tangent(p)) > 0 ? offset : -offset;
    // Turns a distance into a share of the spline: on a length of 20, an offset of 5 moves 0.25,
    // so 0.5 becomes 0.75, or 0.25 when riding against the spline. From 0.9 the result would be
    // 1.15 and is held at 1. A spline without length stays at p.
    float q = length > 0 ? std::clamp(p + s / length, 0.0f, 1.0f) : p;
    vb::Vector3 t = _world.Tangent(q);
    // The sign is chosen anew, since the spline may have turned between p and q.
    return vb::Vector3::Dot(t, characterAxis) > 0 ? t : -t;
}

// Compares the direction 5 units ahead with the one here. Both are flattened, so a change of slope
// alone doesn't count as a turn. At the end being ridden towards, the point ahead is clamped to
// the same spot and the angle is 0. The angle runs from ahead to here; swapping the two would flip
// its sign.
float Slide::GetTurnAmountOnSlide(const vb::Vector3& characterAxis, const vb::Vector3& worldPos) const {
    vb::Vector3 ahead = GetForwardPositionFromOffset(characterAxis, worldPos, 5.0f);
    vb::Vector3 here = GetForwardPositionOnSlide(characterAxis, worldPos);
    ahead.y = 0;
    here.y = 0;
    return RedirectRule::SignedAngle(ahead, here, vb::Vector3::up());
}

// Switches the solid surface alone; the trigger capsules stay active. Before the collider has been
// found the call does nothing.
void Slide::ToggleSlideCollision(bool shouldCollide) {
    if (vb::MeshCollider* collider = _splineMeshCollider.get()) collider->SetEnabled(shouldCollide);
}

// Collision may have been switched off during play, and the next attempt needs a solid slide.
void Slide::OnReset() { ToggleSlideCollision(true); }

}  // namespace Pellow
