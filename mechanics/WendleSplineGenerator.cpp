/*
 * Turns a path given in the object's own frame into a track and a row of trigger capsules. Start
 * calls SetupTrack, which converts the points to world space, instantiates the template for the
 * track type, gives the path to its WendleSplineHolder and then calls SetupColliders. The holder
 * and the capsules both work from _world, so it has to be filled first. A changed path, type or
 * parent takes effect only when the set-up runs again.
 */
#include "mechanics/WendleSplineGenerator.h"

#include <filesystem>

#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneFile.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "gameflow/LevelTarget.h"
#include "mechanics/RedirectRule.h"
#include "mechanics/WendleSplineHolder.h"
#include "mechanics/WendleSplineTrigger.h"

namespace Pellow {

VB_COMPONENT(WendleSplineGenerator);

// Only the designer's inputs go through here. _world, _track and the capsule list are derived from
// them by SetupTrack.
void WendleSplineGenerator::Serialize(vb::FieldIO& io) {
    io("_wendleTrackType", _wendleTrackType);
    io("_trackPathSpline", _trackPathSpline);
    io("_trackPathSplineColliderParent", _trackPathSplineColliderParent);
    io("_trackGeneratorParent", _trackGeneratorParent);
    io("_levelTarget", _levelTarget);
    io("_segmentTriggerColliderCount", _segmentTriggerColliderCount);
    io("_triggerRadius", _triggerRadius);
    io("_triggerHeight", _triggerHeight);
    io("_railTrackWendlePrefab", _railTrackWendlePrefab);
    io("_rollerCoasterWendlePrefab", _rollerCoasterWendlePrefab);
    io("_splineOnlyWendlePrefab", _splineOnlyWendlePrefab);
    io("_surfaceColliderOnlyWendlePrefab", _surfaceColliderOnlyWendlePrefab);
}

// Adds every problem it finds instead of stopping at the first. The template is looked up only for
// a known track type, since an unknown one has no name to look for.
void WendleSplineGenerator::CheckData(std::vector<std::string>& problems) const {
    if (!IsKnownTrackType(_wendleTrackType))
        problems.push_back("field '_wendleTrackType': unknown track type " +
                           std::to_string(static_cast<int>(_wendleTrackType)));
    else if (std::string name = TemplateFor(_wendleTrackType); !std::filesystem::exists(vb::SceneFile::PrefabPath(name)))
        problems.push_back("field '_wendleTrackType': no track template \"" + name + "\"");
    // Two points are also the least from which WendleSplineHolder builds a mesh.
    if (_trackPathSpline.points().size() < 2) problems.push_back("field '_trackPathSpline': fewer than two points");
    if (!_trackPathSplineColliderParent) problems.push_back("field '_trackPathSplineColliderParent': no parent set");
    if (!_trackGeneratorParent) problems.push_back("field '_trackGeneratorParent': no parent set");
}

std::string WendleSplineGenerator::TemplateFor(WendleTrackType type) const {
    switch (type) {
        case WendleTrackType::Railtrack: return _railTrackWendlePrefab;
        case WendleTrackType::Rollercoaster: return _rollerCoasterWendlePrefab;
        case WendleTrackType::SplineOnly: return _splineOnlyWendlePrefab;
        case WendleTrackType::SurfaceColliderOnly: return _surfaceColliderOnlyWendlePrefab;
    }
    // Reached by a value outside the four cases; SetupTrack then instantiates nothing and reports
    // failure.
    return {};
}

// Replaces the local points only. _world, the track and the triggers keep the old path until
// SetupTrack is called.
void WendleSplineGenerator::SetPath(std::vector<vb::Vector3> localPoints) {
    _trackPathSpline.SetPoints(std::move(localPoints));
}

std::optional<std::vector<vb::Vector3>> WendleSplineGenerator::PathSplinePoints() const {
    // Emptiness is judged by the local path but the points returned are the world ones, so a path
    // that SetupTrack has not yet converted gives an empty list, not nullopt.
    if (_trackPathSpline.points().empty()) return std::nullopt;
    return _world.points();
}

void WendleSplineGenerator::Start() {
    // No editor here: the track and its triggers are laid when the map loads.
    SetupTrack();
}

void WendleSplineGenerator::OnEnable() {
    // The first enable comes before the game controller is known: only later enables subscribe.
    if (started()) _reset.Subscribe(this, [this] { OnReset(); });
}

void WendleSplineGenerator::OnDisable() { _reset.Unsubscribe(); }

bool WendleSplineGenerator::SetupTrack() {
    std::vector<vb::Vector3> world;
    for (const vb::Vector3& p : _trackPathSpline.points()) world.push_back(transform()->TransformPoint(p));
    // Filled before the steps that can fail, so TrackPathSpline() gives the current path even when
    // this method returns false.
    _world.SetPoints(std::move(world));

    if (vb::Transform* parent = _trackGeneratorParent.get())
        for (int i = parent->childCount() - 1; i >= 0; --i) vb::DestroyImmediate(parent->GetChild(i)->gameObject());
    // Cleared before the failure returns below, so that Track() does not go on naming the previous
    // track after a failed set-up.
    _track = nullptr;
    if (!IsKnownTrackType(_wendleTrackType)) {
        vb::Log::Error("Unknown track type " + std::to_string(static_cast<int>(_wendleTrackType)) + " on '" +
                       gameObject()->name() + "'");
        return false;
    }
    const std::string name = TemplateFor(_wendleTrackType);
    vb::GameObject* instance = name.empty() ? nullptr : vb::SceneFile::InstantiatePrefab(name, _trackGeneratorParent.get());
    WendleSplineHolder* holder = instance ? instance->GetComponent<WendleSplineHolder>() : nullptr;
    if (!holder) {
        vb::Log::Error("Track template \"" + name + "\" has no WendleSplineHolder ('" + gameObject()->name() + "')");
        // An instance without a holder cannot take the path, so it is removed rather than left
        // under the parent as an unshaped track.
        if (instance) vb::DestroyImmediate(instance);
        return false;
    }
    _track = holder;
    // The holder keeps its own copy of the path, so later changes to _world reach it only through
    // another call.
    holder->SetInputSplinePath(_world);
    SetupColliders();
    return true;
}

void WendleSplineGenerator::SetupColliders() {
    // The capsules on record go first, wherever they hang: after SetParents has named a new
    // parent, the sweep of children below would not find them.
    for (auto& c : _segmentPathColliders)
        if (vb::CapsuleCollider* capsule = c.get()) vb::DestroyImmediate(capsule->gameObject());
    vb::Transform* parent = _trackPathSplineColliderParent.get();
    // Goes from the last child down because each DestroyImmediate shortens the list; counting up
    // would skip children.
    if (parent)
        for (int i = parent->childCount() - 1; i >= 0; --i) vb::DestroyImmediate(parent->GetChild(i)->gameObject());
    _segmentPathColliders.clear();
    const int n = _segmentTriggerColliderCount;
    // With no triggers wanted the old ones are already gone, and the divisions by n below never
    // meet a zero.
    if (n <= 0) return;
    for (int i = 0; i < n; ++i) {
        vb::GameObject* go = vb::GameObject::Create("TrackCollider", gameObject()->scene());
        go->AddComponent<WendleSplineTrigger>()->Init(this);
        auto* capsule = go->AddComponent<vb::CapsuleCollider>();
        capsule->SetIsTrigger(true);
        _segmentPathColliders.emplace_back(capsule);
        go->transform()->SetParent(parent, true);
        go->SetTag("LevelSpline");
        // On the layer of trigger volumes, which the figure's look-ahead and landing casts leave out:
        // the triggers wrap the cart, and a cast that met them first would never see the cart itself.
        go->SetLayer(vb::Layers::NameToLayer("Volume"));
    }
    // Capsule i covers the stretch from (i - 1)/n to i/n: with n = 4 the first spans 0 to 0.25 and
    // the last 0.75 to 1. Neighbours share an end point, so no part of the path is left out. The
    // cast to float matters, as whole-number division would give 0 for nearly every fraction.
    for (int i = 1; i <= n; ++i) {
        vb::Vector3 a = _world.Evaluate(static_cast<float>(i - 1) / n);
        vb::Vector3 b = _world.Evaluate(static_cast<float>(i) / n);
        vb::CapsuleCollider* capsule = _segmentPathColliders[i - 1].get();
        vb::Transform* t = capsule->transform();
        t->SetPosition((a + b) * 0.5f);
        // A piece of no length keeps the rotation it has.
        if (vb::Vector3 along = b - a; along.magnitude() > RedirectRule::cZeroLength)
            t->SetRotation(vb::Quaternion::LookRotation(along.normalized()));
        // Both settings are halved. With the defaults of 4 and 4, a piece 10 long gets radius 2
        // and height 10 + 2 = 12, so neighbouring capsules overlap and a vessel meets no gap at
        // the joints.
        capsule->SetRadius(_triggerRadius * 0.5f);
        capsule->SetHeight((b - a).magnitude() + _triggerHeight * 0.5f);
        // Lays the capsule along its local forward axis, the one LookRotation has just turned
        // along the piece. Another axis would set it across the track.
        capsule->SetDirection(2);
    }
}

}  // namespace Pellow
