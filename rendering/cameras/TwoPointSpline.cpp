/*
 * Evaluates a cubic Bezier curve and finds points by travelled length. SetPoints sums 64 straight
 * chords into a table, whose last entry is the total length, and PointAtFraction searches that
 * table.
 */
#include "rendering/cameras/TwoPointSpline.h"

#include <algorithm>

namespace Pellow {

void TwoPointSpline::SetPoints(const vb::Vector3& start, const vb::Vector3& startOutHandle,
                               const vb::Vector3& endInHandle, const vb::Vector3& end) {
    _p0 = start;
    _p1 = startOutHandle;
    _p2 = endInHandle;
    _p3 = end;
    _lengths[0] = 0.0f;
    vb::Vector3 previous = _p0;
    for (int i = 1; i <= kSamples; ++i) {
        vb::Vector3 p = Evaluate(static_cast<float>(i) / kSamples);
        _lengths[i] = _lengths[i - 1] + (p - previous).magnitude();
        previous = p;
    }
}

vb::Vector3 TwoPointSpline::Evaluate(float u) const {
    u = std::clamp(u, 0.0f, 1.0f);
    float v = 1.0f - u;
    return _p0 * (v * v * v) + _p1 * (3 * v * v * u) + _p2 * (3 * v * u * u) + _p3 * (u * u * u);
}

vb::Vector3 TwoPointSpline::PointAtFraction(float fraction) const {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    const float total = Length();
    // When all points coincide there is no length to divide, so only the full fraction yields the
    // end.
    if (total <= 0.0f) return fraction < 1.0f ? _p0 : _p3;
    const float wanted = fraction * total;
    auto it = std::lower_bound(_lengths.begin(), _lengths.end(), wanted);
    // A wanted length of 0 finds entry 0, which has no predecessor, hence the lower bound of 1.
    int i = std::clamp(static_cast<int>(it - _lengths.begin()), 1, kSamples);
    float a = _lengths[i - 1], b = _lengths[i];
    // With neighbouring entries 4 and 6, a wanted length of 5 gives 0.5, halfway between the two
    // parameters.
    float local = b > a ? (wanted - a) / (b - a) : 0.0f;
    return Evaluate((static_cast<float>(i - 1) + local) / kSamples);
}

}  // namespace Pellow
