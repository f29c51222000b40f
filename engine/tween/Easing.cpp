/*
 * Turns a tween's progress t into an eased fraction, with no state kept between calls. Evaluate
 * picks the formula by curve; the power, bounce and elastic families share the helpers above it.
 * The parameter s serves as overshoot for Back and as amplitude for Elastic, while period matters
 * to Elastic alone.
 */
#include "engine/tween/Easing.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace vb {

namespace {
constexpr float kPi = Mathf::PI;

float InPow(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// InPow turned half round: for n = 2 and t = 0.5 it gives 1 - 0.25 = 0.75.
float OutPow(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
float InOutPow(float t, int n) {
    // The factor 2^(n-1) makes the halves meet at 0.5: for n = 2, 2 * 0.25 on the left and 1 - 1 *
    // 0.5 on the right.
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) * 0.5f;
}

// Four parabolas of equal steepness. As n1 = d1 * d1, the first reaches 1 at t = 1 / d1; each
// later one is centred on its own low point (0.75, 0.9375, 0.984375) and climbs back to 1 where
// the next begins.
float OutBounce(float t) {
    const float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Penner's elastic, with the phase shift that makes the amplitude reach `a`.
float ElasticShift(float& a, float p) {
    // Raises the caller's amplitude too, as asin(1 / a) needs a >= 1. At a = 1 both branches give
    // p / 4. The shift makes a * sin(shift * 2 * pi / p) equal 1, which joins the wave to the
    // curve's resting value.
    if (a < 1.0f) {
        a = 1.0f;
        return p / 4.0f;
    }
    return p / (2.0f * kPi) * std::asin(1.0f / a);
}
}  // namespace

float Easing::Evaluate(Ease ease, float t, float s, float period) {
    if (t <= 0.0f && ease != Ease::Unset && ease != Ease::Linear) t = 0.0f;
    switch (ease) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // The bare formula gives 2^-10, about 0.001, at t = 0, so the start is returned as an
        // exact 0. OutExpo has the same gap at its end.
        case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
        // Past t = 1 the radicand turns negative; fmax holds it at 0 so that sqrt does not yield
        // NaN.
        case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
        case Ease::OutCirc: return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t))) * 0.5f
                            : (std::sqrt(std::fmax(0.0f, 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f))) + 1.0f) * 0.5f;
        case Ease::InElastic: {
            if (t == 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            float p = period > 0.0f ? period : 0.3f, a = s;
            float shift = ElasticShift(a, p);
            // Counts back from the end, so the wave grows towards t = 1.
            float u = t - 1.0f;
            return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * 2.0f * kPi / p));
        }
        case Ease::OutElastic: {
            if (t == 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            float p = period > 0.0f ? period : 0.3f, a = s;
            float shift = ElasticShift(a, p);
            return a * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * 2.0f * kPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (t == 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            float p = period > 0.0f ? period : 0.45f, a = s;
            float shift = ElasticShift(a, p);
            // Maps t to -1..1: the wave swells up to the middle, then dies away around 1.
            float u = t * 2.0f - 1.0f;
            float wave = std::sin((u - shift) * 2.0f * kPi / p);
            if (u < 0.0f) return -0.5f * a * std::pow(2.0f, 10.0f * u) * wave;
            return 0.5f * a * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
        }
        // Dips below 0 first: with s = 1.70158, t = 0.5 gives about -0.088.
        case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would shrink the overshoot too; the larger c makes
            // up for it.
            float c = s * 1.525f;
            if (t < 0.5f) return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) * 0.5f;
            float u = 2.0f * t - 2.0f;
            return (u * u * ((c + 1.0f) * u + c) + 2.0f) * 0.5f;
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    return t;
}

}  // namespace vb
