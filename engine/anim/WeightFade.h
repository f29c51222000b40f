#pragma once
#include <functional>

namespace vb {

// A weight moving from where it was to a target over a duration, optionally reshaped by a curve
// (progress 0..1 in, share of the change 0..1 out).
struct WeightFade {
    float weight = 0;
    float start = 0;
    float target = 0;
    float progress = 1;
    float duration = 0;
    std::function<float(float)> curve;

    bool fading() const { return progress < 1.0f; }
    void Set(float w) {
        weight = start = target = w;
        progress = 1;
        curve = nullptr;
    }
    void Begin(float to, float seconds, std::function<float(float)> shape = nullptr) {
        if (seconds <= 0.0f || to == weight) {
            Set(to);
            return;
        }
        start = weight;
        target = to;
        duration = seconds;
        progress = 0;
        curve = std::move(shape);
    }
    void Advance(float dt) {
        if (!fading()) return;
        progress = duration > 0 ? progress + dt / duration : 1.0f;
        if (progress >= 1.0f) {
            Set(target);
            return;
        }
        float s = curve ? curve(progress) : progress;
        weight = start + (target - start) * s;
    }
};

}  // namespace vb
