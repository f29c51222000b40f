#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "gameflow/Spline.h"

namespace Pellow {

// A level track: wraps one spline laid out in world space and answers its direction of travel at a
// point (figures riding it steer along it).
class LevelSpline : public vb::Component {
public:
    Spline& SplineComputer() { return _splineComptuter; }
    const Spline& SplineComputer() const { return _splineComptuter; }

    // Projects `position` onto the whole spline and returns the unit tangent there.
    vb::Vector3 GetForwardFromWorldPosition(const vb::Vector3& position) const;

    void Serialize(vb::FieldIO& io) override;

private:
    Spline _splineComptuter;
};

}  // namespace Pellow
