#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Pellow {

class LevelSpline;

// Moves its object along a level spline at a steady speed while following is on, stopping at the end.
class SplineFollower : public vb::Component {
public:
    void Serialize(vb::FieldIO& io) override;
    void CheckData(std::vector<std::string>& problems) const override;
    void FixedUpdate() override;

    bool Follow() const { return _follow; }
    void SetFollow(bool follow) { _follow = follow; }
    // Back to the spline's start (placed there at once).
    void Restart();
    // How far along the spline it is, 0 to 1.
    float Percent() const { return _percent; }

private:
    vb::Ref<LevelSpline> _spline;
    float _speed = 5.0f;  // units per second along the curve
    bool _follow = false;
    float _percent = 0;
};

}  // namespace Pellow
