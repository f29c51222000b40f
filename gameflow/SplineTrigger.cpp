/*
 * Lays tagged trigger boxes along a level spline and answers where a position lies on that curve
 * and which way the curve runs there. Init just stores the spline; the boxes come from
 * GenerateTriggers, which Start calls when none exist yet, taking the spline from a parent if none
 * was set.
 */
#include "gameflow/SplineTrigger.h"

#include "engine/core/FieldIO.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"

namespace Pellow {

VB_COMPONENT(SplineTrigger);

namespace {
const vb::Vector3 cTriggerScale(8.0f, 20.0f, 12.0f);
}

void SplineTrigger::Serialize(vb::FieldIO& io) { io("_levelSpline", _levelSpline); }

void SplineTrigger::Start() {
    // A spline trigger placed with its level spline builds its boxes once, when nothing built them yet.
    if (!_cubes.empty()) return;
    if (!_levelSpline) _levelSpline = GetComponentInParent<::Pellow::LevelSpline>();
    if (_levelSpline) GenerateTriggers();
}

void SplineTrigger::Init(::Pellow::LevelSpline* levelSpline) { _levelSpline = levelSpline; }

std::vector<vb::GameObject*> SplineTrigger::Cubes() const {
    std::vector<vb::GameObject*> cubes;
    // References without an object are left out, so the result can be shorter than the number
    // built.
    for (const auto& c : _cubes)
        if (c) cubes.push_back(c.get());
    return cubes;
}

void SplineTrigger::GenerateTriggers() {
    _cubes.clear();
    if (!_levelSpline) return;
    const Spline& spline = _levelSpline->SplineComputer();
    for (int i = 0; i < cTriggerCount; ++i) {
        // Dividing by the count leaves the last box one step short of the end: 4 boxes would sit
        // at 0, 0.25, 0.5 and 0.75.
        const float percent = static_cast<float>(i) / static_cast<float>(cTriggerCount);
        vb::GameObject* cube = vb::GameObject::Create(cTriggerName, gameObject()->scene());
        cube->transform()->SetParent(transform(), true);
        cube->transform()->SetPosition(spline.Evaluate(percent));
        vb::Vector3 forward = spline.Tangent(percent);
        // Where the curve has no direction the box keeps the rotation it has.
        if (forward.magnitude() > 0.00001f) cube->transform()->SetForward(forward);
        cube->SetTag(cTriggerTag);
        cube->transform()->SetLocalScale(cTriggerScale);
        cube->AddComponent<vb::BoxCollider>()->SetIsTrigger(true);
        _cubes.emplace_back(cube);
    }
}

// Without a spline the fraction is 0, and ForwardAt answers the world's forward.
float SplineTrigger::ProjectFraction(const vb::Vector3& position) const {
    return _levelSpline ? _levelSpline->SplineComputer().Project(position, 0.0f, 1.0f) : 0.0f;
}

vb::Vector3 SplineTrigger::ForwardAt(float fraction) const {
    return _levelSpline ? _levelSpline->SplineComputer().Tangent(fraction) : vb::Vector3::forward();
}

vb::Vector3 SplineTrigger::RightAt(float fraction) const {
    vb::Vector3 forward = ForwardAt(fraction);
    vb::Vector3 right = vb::Vector3::Cross(vb::Vector3::up(), forward);
    // On a vertical stretch the cross product vanishes, so the world's right stands in.
    return right.magnitude() > 0.00001f ? right.normalized() : vb::Vector3::right();
}

}  // namespace Pellow
