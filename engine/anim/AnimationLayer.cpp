/*
 * Holds the playbacks of one layer and steers their fades. A playback stays in the list after it
 * has faded out, so it can be found and faded in again, until Clear drops it. Play, CrossFade and
 * Stop set the fade of every playback, and Advance then moves the weights.
 */
#include "engine/anim/AnimationLayer.h"

#include <cmath>

namespace vb {

// Skips playbacks made for a named state, so one clip can have an unnamed playback beside those of
// its states.
ClipPlayback* AnimationLayer::Find(const AnimationClip* clip) const {
    for (auto& p : _playbacks)
        if (p->clip().get() == clip && p->stateName().empty()) return p.get();
    return nullptr;
}

ClipPlayback* AnimationLayer::FindState(const std::string& stateName) const {
    for (auto& p : _playbacks)
        if (p->stateName() == stateName) return p.get();
    return nullptr;
}

ClipPlayback& AnimationLayer::Add(std::shared_ptr<AnimationClip> clip, std::string stateName, bool loop) {
    // Held by pointer, so the returned reference stays valid when the vector grows.
    _playbacks.push_back(std::make_unique<ClipPlayback>(std::move(clip), std::move(stateName), loop));
    return *_playbacks.back();
}

void AnimationLayer::Play(ClipPlayback& target) {
    for (auto& p : _playbacks) p->fade().Set(p.get() == &target ? 1.0f : 0.0f);
}

void AnimationLayer::CrossFade(ClipPlayback& target, float seconds, FadeMode mode, std::function<float(float)> curve) {
    for (auto& p : _playbacks) {
        float to = p.get() == &target ? 1.0f : 0.0f;
        WeightFade& f = p->fade();
        if (f.weight == to) {
            f.Set(to);
            continue;
        }
        // With FixedSpeed and 0.4 seconds, going from weight 0.25 to 1 takes 0.3 seconds.
        float duration = mode == FadeMode::FixedSpeed ? seconds * std::fabs(to - f.weight) : seconds;
        f.Begin(to, duration, curve);
    }
}

void AnimationLayer::Stop(float seconds, FadeMode mode) {
    for (auto& p : _playbacks) {
        WeightFade& f = p->fade();
        if (f.weight == 0.0f) {
            f.Set(0);
            continue;
        }
        f.Begin(0.0f, mode == FadeMode::FixedSpeed ? seconds * f.weight : seconds);
    }
}

ClipPlayback* AnimationLayer::current() const {
    ClipPlayback* best = nullptr;
    // The comparison is strict: among equal target weights the playback added first wins.
    for (auto& p : _playbacks)
        if (p->targetWeight() > 0 && (!best || p->targetWeight() > best->targetWeight())) best = p.get();
    return best;
}

void AnimationLayer::Advance(float dt) {
    _weight.Advance(dt);
    for (auto& p : _playbacks) p->fade().Advance(dt);
}

}  // namespace vb
