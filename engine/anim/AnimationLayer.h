#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayback.h"
#include "engine/anim/WeightFade.h"

namespace vb {

// How a cross-fade's time is read: the whole fade lasts that long whatever the weights are
// (FixedDuration), or it is the time a change of weight from 0 to 1 takes, smaller changes taking
// proportionally less (FixedSpeed).
enum class FadeMode { FixedDuration, FixedSpeed };

// One layer of an animator: the clips playing on it with their weights, the layer's own weight and
// the bones it may move. Later layers override earlier ones by their weight.
class AnimationLayer {
public:
    AnimationLayer(int index, std::string name) : _index(index), _name(std::move(name)) {}

    int index() const { return _index; }
    const std::string& name() const { return _name; }

    float weight() const { return _weight.weight; }
    float targetWeight() const { return _weight.target; }
    void SetWeight(float w) { _weight.Set(w); }
    // Moves the layer's weight to `target` over `seconds` (at once for 0).
    void FadeWeight(float target, float seconds) { _weight.Begin(target, seconds); }

    // Bone names this layer may move, each with its descendants; empty moves every bone.
    const std::vector<std::string>& mask() const { return _mask; }
    void SetMask(std::vector<std::string> bones) {
        _mask = std::move(bones);
        ++_maskVersion;
    }
    int maskVersion() const { return _maskVersion; }

    // The playback of a clip (or of a state by name) on this layer; nothing when never played here.
    ClipPlayback* Find(const AnimationClip* clip) const;
    ClipPlayback* FindState(const std::string& stateName) const;
    const std::vector<std::unique_ptr<ClipPlayback>>& playbacks() const { return _playbacks; }
    ClipPlayback& Add(std::shared_ptr<AnimationClip> clip, std::string stateName, bool loop);

    // Shows `target` alone at once.
    void Play(ClipPlayback& target);
    // Fades `target` in and every other playback of the layer out.
    void CrossFade(ClipPlayback& target, float seconds, FadeMode mode, std::function<float(float)> curve = nullptr);
    // Fades every playback out.
    void Stop(float seconds = 0, FadeMode mode = FadeMode::FixedDuration);
    // Forgets every playback (their times, speeds and fades), as a layer nothing has played on.
    void Clear() { _playbacks.clear(); }
    // The playback with the largest target weight (the one last asked for); nothing when stopped.
    ClipPlayback* current() const;

    void Advance(float dt);

private:
    int _index;
    std::string _name;
    WeightFade _weight{1, 1, 1, 1, 0, nullptr};
    std::vector<std::string> _mask;
    int _maskVersion = 0;
    std::vector<std::unique_ptr<ClipPlayback>> _playbacks;
};

}  // namespace vb
