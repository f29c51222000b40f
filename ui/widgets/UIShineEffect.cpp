/*
 * Drives a graphic's alpha through one smooth pulse per interval and holds it at zero in between.
 * Update advances the cycle clock and passes GlintAt's result to Apply, which leaves the graphic's
 * red, green and blue as they were. Enabling restarts the cycle from zero.
 */
#include "ui/widgets/UIShineEffect.h"

#include <cmath>
#include <numbers>

#include "engine/core/FieldIO.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace Pellow {

VB_COMPONENT(UIShineEffect);

void UIShineEffect::Serialize(vb::FieldIO& io) {
    io("_gleam", _gleam);
    io("_interval", _interval);
    io("_duration", _duration);
    io("_strength", _strength);
}

void UIShineEffect::Awake() {
    if (!enabled()) Apply(0.0f);
}

void UIShineEffect::SetGleam(vb::Graphic* gleam) {
    _gleam = gleam;
    Apply(enabled() ? GlintAt(_time) : 0.0f);
}

void UIShineEffect::Apply(float alpha) {
    if (!_gleam) return;
    vb::Color c = _gleam->color();
    c.a = alpha;
    _gleam->SetColor(c);
}

void UIShineEffect::OnEnable() {
    _time = 0.0f;
    Apply(0.0f);
}

void UIShineEffect::OnDisable() { Apply(0.0f); }

float UIShineEffect::GlintAt(float t) const {
    // Besides switching the glint off, this keeps a zero interval out of fmod, which would return
    // NaN.
    if (_interval <= 0 || _duration <= 0) return 0.0f;
    t = std::fmod(t, _interval);
    if (t < 0 || t >= _duration) return 0.0f;
    // Half a sine wave, so the glint starts and ends at zero: with the defaults, t = 0.35 gives
    // sin(pi/2), the peak of 0.7.
    return _strength * std::sin(std::numbers::pi_v<float> * t / _duration);
}

void UIShineEffect::Update() {
    _time += vb::Time::deltaTime();
    // Wrapping keeps the clock small, so adding a frame's delta loses no float precision over a
    // long run.
    if (_interval > 0) _time = std::fmod(_time, _interval);
    Apply(GlintAt(_time));
}

}  // namespace Pellow
