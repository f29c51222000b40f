/*
 * Keeps one list of keys sorted by time and evaluates a value from it. The constructor sorts and
 * AddKey inserts in place, because the binary search in Evaluate relies on that order. The tangent
 * setters work out slopes from neighbouring keys, so they need calling again after keys change.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace vb {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 10) the slope is 5; equal times would divide by zero and get 0.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // Finds the first key strictly later than `time`. For a time strictly between the end keys
    // that key has a predecessor.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // Infinite tangents step the curve, as a designer's "constant" key does.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, hence the factor dt below. With flat keys (0, 0) and
    // (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

int AnimationCurve::AddKey(const Keyframe& key) {
    // Lands after existing keys of the same time; the indexes of later keys shift up by one.
    auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) _keys.erase(_keys.begin() + index);
}

// Leaves the first key's inTangent and the last key's outTangent alone, as Evaluate never reads
// them.
void AnimationCurve::SetLinearTangents() {
    for (size_t i = 0; i + 1 < _keys.size(); ++i) {
        float dt = _keys[i + 1].time - _keys[i].time;
        float slope = dt > 0 ? (_keys[i + 1].value - _keys[i].value) / dt : 0.0f;
        _keys[i].outTangent = slope;
        _keys[i + 1].inTangent = slope;
    }
}

void AnimationCurve::SetSmoothTangents() {
    size_t n = _keys.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0.0f;
        if (i > 0 && i + 1 < n) {
            float dt = _keys[i + 1].time - _keys[i - 1].time;
            slope = dt > 0 ? (_keys[i + 1].value - _keys[i - 1].value) / dt : 0.0f;
        }
        _keys[i].inTangent = _keys[i].outTangent = slope;
    }
}

}  // namespace vb
