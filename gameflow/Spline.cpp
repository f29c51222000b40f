/*
 * Maps a percent to a segment and a local parameter, then blends the four control points around
 * that segment with a cubic. Tangent uses the derivative of the same cubic, Orientation builds a
 * frame on Tangent, and Project and Length work by sampling Evaluate. Percent is shared out evenly
 * by segment, not by distance: with 5 points, 0.25 is the second point however far apart the
 * points lie.
 */
#include "gameflow/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldIO.h"
#include "engine/math/Mathf.h"

namespace Pellow {

namespace {
// Samples per segment for projection and length; fine enough for centimetre-level results on
// level-sized segments, then refined by a local search.
constexpr int cSamplesPerSegment = 64;
}  // namespace

Spline::Spline(std::vector<vb::Vector3> points) : _points(std::move(points)) {}

void Spline::SetPoints(std::vector<vb::Vector3> points) { _points = std::move(points); }

int Spline::segmentCount() const { return _points.size() < 2 ? 0 : static_cast<int>(_points.size()) - 1; }

// Needs at least two points, which callers check first. With the first two points at x = 1 and x =
// 3, index -1 gives 2 * 1 - 3 = -1, one equal step before the start.
vb::Vector3 Spline::Control(int index) const {
    // Phantom end neighbours reflect the end segment so the end tangents follow it.
    int n = static_cast<int>(_points.size());
    if (index < 0) return _points[0] * 2.0f - _points[1];
    if (index >= n) return _points[n - 1] * 2.0f - _points[n - 2];
    return _points[index];
}

void Spline::Locate(float percent, int& segment, float& local) const {
    int count = segmentCount();
    float scaled = vb::Mathf::Clamp01(percent) * static_cast<float>(count);
    // With 4 segments, 0.3 scales to 1.2: segment 1, local 0.2. Percent 1 scales to 4, which the
    // min brings back to segment 3 with local 1, the end of the last segment instead of one past
    // it.
    segment = std::min(static_cast<int>(std::floor(scaled)), count - 1);
    local = scaled - static_cast<float>(segment);
}

vb::Vector3 Spline::Evaluate(float percent) const {
    if (_points.empty()) return vb::Vector3::zero();
    if (_points.size() == 1) return _points[0];
    int i;
    float t;
    Locate(percent, i, t);
    vb::Vector3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
    float t2 = t * t, t3 = t2 * t;
    // At t = 0 the terms reduce to p1 and at t = 1 to p2, so neighbouring segments meet exactly at
    // their shared point.
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

vb::Vector3 Spline::Tangent(float percent) const {
    if (_points.size() < 2) return vb::Vector3::zero();
    int i;
    float t;
    Locate(percent, i, t);
    vb::Vector3 p0 = Control(i - 1), p1 = Control(i), p2 = Control(i + 1), p3 = Control(i + 2);
    float t2 = t * t;
    // Derivative by t of the cubic in Evaluate; the two must change together. At t = 0 it is (p2 -
    // p0) / 2, the same value the previous segment ends with, so the direction has no kink at a
    // control point.
    vb::Vector3 d = ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * t) +
                     (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * t2)) *
                    0.5f;
    return d.normalized();
}

vb::Quaternion Spline::Orientation(float percent) const {
    vb::Vector3 forward = Tangent(percent);
    if (forward == vb::Vector3::zero()) return vb::Quaternion::identity();
    vb::Vector3 right = vb::Vector3::Cross(vb::Vector3::up(), forward);
    // Forward has unit length, so this magnitude is the sine of its angle to the vertical; near
    // zero it cannot be normalised reliably.
    if (right.magnitude() <= 1e-5f) {
        // Straight up or down here: borrow the sideways direction from a little way along.
        for (float d : {0.01f, -0.01f, 0.05f, -0.05f}) {
            vb::Vector3 near = Tangent(vb::Mathf::Clamp01(percent + d));
            right = vb::Vector3::Cross(vb::Vector3::up(), near);
            if (right.magnitude() > 1e-5f) break;
        }
        // Reached when the nearby tangents are vertical or zero too.
        if (right.magnitude() <= 1e-5f) right = vb::Vector3::right();
    }
    right = right.normalized();
    vb::Vector3 up = vb::Vector3::Cross(forward, right).normalized();
    return vb::Quaternion::LookRotation(forward, up);
}

float Spline::Project(const vb::Vector3& position, float from, float to) const {
    from = vb::Mathf::Clamp01(from);
    to = vb::Mathf::Clamp01(to);
    if (to < from) std::swap(from, to);
    if (segmentCount() == 0 || to == from) return from;
    // The whole of a 4-segment curve takes 4 * 64 = 256 steps; a very short range still gets 2.
    int samples = std::max(2, static_cast<int>(std::ceil((to - from) * segmentCount() * cSamplesPerSegment)));
    float step = (to - from) / static_cast<float>(samples);
    float best = from, bestDist = (Evaluate(from) - position).sqrMagnitude();
    for (int k = 1; k <= samples; ++k) {
        // The last sample is `to` itself, so rounding in the steps cannot miss the end of the
        // range.
        float p = k == samples ? to : from + step * static_cast<float>(k);
        float d = (Evaluate(p) - position).sqrMagnitude();
        if (d < bestDist) bestDist = d, best = p;
    }
    // Refine around the best sample by shrinking ternary steps.
    float lo = std::max(from, best - step), hi = std::min(to, best + step);
    // Each pass keeps two thirds of the bracket, so 30 passes leave about five millionths of it.
    for (int k = 0; k < 30; ++k) {
        float a = lo + (hi - lo) / 3.0f, b = hi - (hi - lo) / 3.0f;
        if ((Evaluate(a) - position).sqrMagnitude() < (Evaluate(b) - position).sqrMagnitude()) hi = b;
        else lo = a;
    }
    float refined = 0.5f * (lo + hi);
    // The bracket can hold more than one dip in distance, and the search may settle in the wrong
    // one; the best sample is kept when it is nearer.
    return (Evaluate(refined) - position).sqrMagnitude() <= bestDist ? refined : best;
}

// Sums straight chords, 128 for half of a 4-segment curve. Swapped bounds give the same length,
// and equal bounds give 0.
float Spline::Length(float from, float to) const {
    from = vb::Mathf::Clamp01(from);
    to = vb::Mathf::Clamp01(to);
    if (to < from) std::swap(from, to);
    if (segmentCount() == 0) return 0.0f;
    int samples = std::max(1, static_cast<int>(std::ceil((to - from) * segmentCount() * cSamplesPerSegment)));
    float length = 0.0f;
    vb::Vector3 prev = Evaluate(from);
    for (int k = 1; k <= samples; ++k) {
        vb::Vector3 p = Evaluate(from + (to - from) * static_cast<float>(k) / static_cast<float>(samples));
        length += (p - prev).magnitude();
        prev = p;
    }
    return length;
}

void Spline::Serialize(vb::FieldIO& io) { io("points", _points); }

}  // namespace Pellow
