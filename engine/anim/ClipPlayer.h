#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/Component.h"

namespace vb {

class Animator;

// Plays clips by themselves (no states) on the Animator of its object, the way figure code asks for
// poses: every fade is at a fixed speed (the time given is what a change of weight from 0 to 1 takes;
// the layer's other clips fade out at the same rate), optionally reshaped by a weight curve. Playing
// what is already playing does not restart it. Each Play clears the clip's end action; set it on the
// returned playback. A clip's speed is kept between plays unless set.
class ClipPlayer : public Component {
public:
    void Awake() override;

    Animator* animator() const;

    ClipPlayback* Play(const std::shared_ptr<AnimationClip>& clip, float fadeTime = 0, int layer = 0,
                       std::function<float(float)> weightCurve = nullptr);
    // A clip of data/anim by name.
    ClipPlayback* Play(const std::string& clipName, float fadeTime = 0, int layer = 0,
                       std::function<float(float)> weightCurve = nullptr);

    // The clip's playback on the layer; nothing when never played there.
    ClipPlayback* GetPlayback(const AnimationClip* clip, int layer = 0) const;
    float GetWeight(const AnimationClip* clip, int layer = 0) const;
    bool IsPlaying(const AnimationClip* clip, int layer = 0) const;
    // The clip last asked for on the layer.
    ClipPlayback* current(int layer = 0) const;

    float GetLayerWeight(int layer) const;
    // Moves a layer's weight to `target` over `seconds`.
    void FadeLayer(int layer, float target, float seconds);
    void SetLayerMask(int layer, std::vector<std::string> bones);
    // Fades every clip of a layer out (fixed speed).
    void Stop(int layer = 0, float fadeTime = 0);
};

}  // namespace vb
