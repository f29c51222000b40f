#pragma once
#include "engine/math/Vector3.h"

namespace Pellow {

// A level spline as a ground-moving figure follows it: position projected onto it (0..1) and its axes
// there. Found on the object of a "LevelSpline" trigger's body; the level's spline triggers implement it.
class ILevelSplineTrigger {
public:
    virtual ~ILevelSplineTrigger() = default;
    virtual float ProjectFraction(const vb::Vector3& position) const = 0;
    virtual vb::Vector3 ForwardAt(float fraction) const = 0;
    virtual vb::Vector3 RightAt(float fraction) const = 0;
    // Identifies the spline itself (several triggers may share one).
    virtual const void* LevelSpline() const = 0;
};

}  // namespace Pellow
