/*
 * Moves its object along a spline at a steady speed in fixed steps, keeping progress as a fraction
 * and stopping at the end.
 */
#include "mechanics/SplineFollower.h"

#include <algorithm>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "gameflow/LevelSpline.h"

namespace Pellow {

VB_COMPONENT(SplineFollower);

void SplineFollower::Serialize(vb::FieldIO& io) {
    io("_spline", _spline);
    io("_speed", _speed);
    io("_follow", _follow);
}

void SplineFollower::CheckData(std::vector<std::string>& problems) const {
    if (!_spline) problems.push_back("field '_spline': no spline set");
}

void SplineFollower::FixedUpdate() {
    LevelSpline* spline = _spline.get();
    if (!_follow || !spline) return;
    float length = spline->SplineComputer().Length();
    // A spline of almost no length would make the division below blow up.
    if (length <= 1e-5f) return;
    // Speed 5 on length 20 with a 0.02 s step adds 0.005, reaching the end in about 200 steps.
    _percent = std::min(1.0f, _percent + _speed * vb::Time::fixedDeltaTime() / length);
    transform()->SetPosition(spline->SplineComputer().Evaluate(_percent));
}

void SplineFollower::Restart() {
    _percent = 0;
    if (LevelSpline* spline = _spline.get()) transform()->SetPosition(spline->SplineComputer().Evaluate(0));
}

}  // namespace Pellow
