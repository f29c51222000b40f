#pragma once
#include <array>

#include "engine/math/Vector3.h"

namespace Pellow {

// A cubic curve between two points, shaped by each point's out- and in-handle (world space), and
// addressed by the fraction of its length. Rebuilt at once whenever its points change.
class TwoPointSpline {
public:
    static constexpr int kSamples = 64;

    void SetPoints(const vb::Vector3& start, const vb::Vector3& startOutHandle, const vb::Vector3& endInHandle,
                   const vb::Vector3& end);
    float Length() const { return _lengths[kSamples]; }
    // The point at `fraction` (clamped to 0..1) of the length from the start.
    vb::Vector3 PointAtFraction(float fraction) const;
    // The point at curve parameter u (0..1), not by length.
    vb::Vector3 Evaluate(float u) const;
    const vb::Vector3& start() const { return _p0; }
    const vb::Vector3& end() const { return _p3; }

private:
    vb::Vector3 _p0, _p1, _p2, _p3;
    // Length from the start at each of the samples 0..kSamples of the parameter.
    std::array<float, kSamples + 1> _lengths{};
};

}  // namespace Pellow
