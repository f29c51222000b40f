/*
 * Moves a value along straight legs between offsets. The base tween calls Startup, where the owner
 * records its start value, and ApplyLoop, which eases the position, samples the path and hands
 * over the offset. The two static builders make the offset lists for punches and shakes.
 */
#include "engine/tween/PathTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RandomGenerator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace vb {

PathTween::PathTween(std::vector<Vector3> offsets, float duration, Capture capture, Apply apply)
    : Tween(duration), _offsets(std::move(offsets)), _capture(std::move(capture)), _apply(std::move(apply)) {
    // Sample indexes the last leg, so there must be at least one.
    if (_offsets.empty()) _offsets.push_back(Vector3::zero());
}

Vector3 PathTween::Sample(float fraction) const {
    // The path starts at zero, then visits each offset in turn.
    int legs = static_cast<int>(_offsets.size());
    // With 3 offsets, fraction 0.5 gives x = 1.5: leg 1, halfway. At fraction 1, x is 3 and the
    // min keeps leg 2, sampled at its end. Easing beyond 0..1 is held at the path's ends.
    float x = Mathf::Clamp01(fraction) * static_cast<float>(legs);
    int leg = std::min(static_cast<int>(std::floor(x)), legs - 1);
    Vector3 from = leg == 0 ? Vector3::zero() : _offsets[leg - 1];
    return Vector3::LerpUnclamped(from, _offsets[leg], x - static_cast<float>(leg));
}

void PathTween::Startup() {
    if (_capture) _capture();
}

void PathTween::ApplyLoop(int loop, float position) {
    if (_apply) _apply(Sample(EasedFraction(loop, position)));
}

std::vector<Vector3> PathTween::PunchOffsets(const Vector3& punch, float duration, int vibrato, float elasticity) {
    elasticity = Mathf::Clamp01(elasticity);
    // Vibrato 10 over 0.5 seconds gives 5 swings.
    int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    std::vector<Vector3> out;
    for (int i = 0; i < swings; ++i) {
        // For a punch of 10, elasticity 0.5 and 5 swings: 10, -4, 6, -2, 2, then the closing 0.
        float decay = 1.0f - static_cast<float>(i) / static_cast<float>(swings);
        out.push_back(i % 2 == 0 ? punch * decay : punch * (-elasticity * decay));
    }
    out.push_back(Vector3::zero());
    return out;
}

std::vector<Vector3> PathTween::ShakeOffsets(const Vector3& strength, float duration, int vibrato, float randomness,
                                             bool fadeOut, RandomGenerator& random) {
    int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    std::vector<Vector3> out;
    Vector3 direction = random.onUnitSphere();
    for (int i = 0; i < swings; ++i) {
        if (i > 0) {
            // Away from the last swing, turned by up to `randomness` about a random axis across it.
            Vector3 axis = Vector3::Cross(direction, random.onUnitSphere());
            // Nearly parallel vectors have no usable cross product to normalise; up fails as well
            // when the direction is vertical, hence right.
            if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::Cross(direction, Vector3::up());
            if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::right();
            float turn = random.Range(-randomness, randomness);
            direction = Quaternion::AngleAxis(turn, axis.normalized()) * -direction;
        }
        float size = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
        out.push_back(Vector3::Scale(direction, strength) * size);
    }
    out.push_back(Vector3::zero());
    return out;
}

}  // namespace vb
