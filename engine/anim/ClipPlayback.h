#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/WeightFade.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vb {

// One clip playing on one layer of an animator: its time, speed, weight and fade, and the action run
// when it reaches its end. Kept by its layer once made, so its speed is remembered between plays.
class ClipPlayback {
public:
    ClipPlayback(std::shared_ptr<AnimationClip> clip, std::string stateName, bool loop);

    const std::shared_ptr<AnimationClip>& clip() const { return _clip; }
    const std::string& stateName() const { return _stateName; }

    // Seconds into the clip (within [0, length]).
    float time() const { return _time; }
    void SetTime(float seconds);
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    float length() const { return _clip->length(); }
    // Playback speed; 0 holds the current frame as a pose.
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Full passes completed (a looping clip's wraps; 1 once a clamped clip has reached its end).
    int passes() const { return _passes; }

    float weight() const { return _fade.weight; }
    float targetWeight() const { return _fade.target; }
    bool isFading() const { return _fade.fading(); }
    // Shown or on its way in.
    bool isPlaying() const { return _fade.weight > 0.0f || _fade.target > 0.0f; }

    // Runs once each time the clip reaches its end; replaces any earlier action.
    void SetEndAction(std::function<void()> action) { _endAction = std::move(action); }
    void ClearEndAction() { _endAction = nullptr; }
    bool hasEndAction() const { return static_cast<bool>(_endAction); }

    // Engine side: the animator's bone index of each track of the clip (-1: not found).
    std::vector<int> trackBones;
    WeightFade& fade() { return _fade; }
    // Advances time by dt x speed; appends the events passed and the end action (when reached) to `due`.
    // The root-motion change over the step is returned through the last two arguments.
    void Advance(float dt, std::vector<const AnimationEvent*>& events, std::vector<std::function<void()>>& due,
                 Vector3& rootDelta, Quaternion& rootTurn);

private:
    void RootMotionBetween(float a, float b, Vector3& delta, Quaternion& turn) const;

    std::shared_ptr<AnimationClip> _clip;
    std::string _stateName;
    float _time = 0;
    float _speed = 1;
    bool _loop = false;
    bool _reachedEnd = false;
    int _passes = 0;
    WeightFade _fade;
    std::function<void()> _endAction;
};

}  // namespace vb
