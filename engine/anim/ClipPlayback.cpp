/*
 * Moves a clip's time forward frame by frame and reports what the step passed: events, end actions
 * and root motion. Advance runs nothing itself; it appends events and actions to the caller's
 * lists and adds root motion to the caller's totals. Setting the time directly skips all of that
 * and starts the count of passes again.
 */
#include "engine/anim/ClipPlayback.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace vb {

// The fade starts at weight 0, so a new playback does not count as playing until its weight or
// target is raised.
ClipPlayback::ClipPlayback(std::shared_ptr<AnimationClip> clip, std::string stateName, bool loop)
    : _clip(std::move(clip)), _stateName(std::move(stateName)), _loop(loop) {}

void ClipPlayback::SetTime(float seconds) {
    float len = length();
    _time = len > 0 ? Mathf::Clamp(seconds, 0.0f, len) : 0.0f;
    _reachedEnd = false;
    _passes = 0;
}

float ClipPlayback::normalizedTime() const {
    float len = length();
    return len > 0 ? _time / len : 0.0f;
}

// The clamp in SetTime limits this to the clip's range, so 1.5 lands on the end.
void ClipPlayback::SetNormalizedTime(float t) { SetTime(t * length()); }

// Adds to the delta and turn it is given instead of replacing them, so that a step split at a
// loop's wraps can be summed piece by piece.
void ClipPlayback::RootMotionBetween(float a, float b, Vector3& delta, Quaternion& turn) const {
    const BoneTrack& root = _clip->rootMotion();
    Quaternion ra = root.hasRotation() ? root.SampleRotation(a) : Quaternion::identity();
    Quaternion rb = root.hasRotation() ? root.SampleRotation(b) : Quaternion::identity();
    Quaternion inv = Quaternion::Inverse(ra);
    Quaternion step = inv * rb;
    if (root.hasPosition()) {
        // In the frame the root had at the start of the step, then carried by the turns so far.
        Vector3 d = inv * (root.SamplePosition(b) - root.SamplePosition(a));
        delta += turn * d;
    }
    turn = (turn * step).normalized();
}

void ClipPlayback::Advance(float dt, std::vector<const AnimationEvent*>& events, std::vector<std::function<void()>>& due,
                           Vector3& rootDelta, Quaternion& rootTurn) {
    float len = length();
    float step = dt * _speed;
    bool root = _clip->hasRootMotion();
    // The end is left out by default, so an event lying exactly where one step stops and the next
    // begins fires once, in the later step.
    auto fireBetween = [&](float a, float b, bool includeEnd) {
        for (const AnimationEvent& e : _clip->events())
            if (e.time >= a && (e.time < b || (includeEnd && e.time <= b))) events.push_back(&e);
    };
    if (step <= 0.0f) {
        // Backwards or still: time moves (clamped) but no event or end is passed.
        if (step < 0.0f) {
            float t = _loop && len > 0 ? Mathf::Repeat(_time + step, len) : Mathf::Clamp(_time + step, 0.0f, std::max(len, 0.0f));
            if (root && !_loop) RootMotionBetween(_time, t, rootDelta, rootTurn);
            _time = t;
            // Stepping back from the end lets a clamped clip reach it, and run its end action,
            // again.
            _reachedEnd = false;
        }
        return;
    }
    if (len <= 0.0f) {
        // A single pose reaches its end on its first moving frame.
        if (!_reachedEnd) {
            // With both bounds at 0 and the end included, just the events at time 0 fire.
            fireBetween(0.0f, 0.0f, true);
            _reachedEnd = true;
            ++_passes;
            if (_endAction) due.push_back(_endAction);
        }
        return;
    }
    if (!_loop) {
        // A clamped clip stays at its end without firing again until its time is set or it moves
        // backwards.
        if (_reachedEnd) return;
        float t = _time + step;
        if (t >= len) {
            fireBetween(_time, len, true);
            if (root) RootMotionBetween(_time, len, rootDelta, rootTurn);
            _time = len;
            _reachedEnd = true;
            ++_passes;
            if (_endAction) due.push_back(_endAction);
        } else {
            fireBetween(_time, t, false);
            if (root) RootMotionBetween(_time, t, rootDelta, rootTurn);
            _time = t;
        }
        return;
    }
    float t = _time + step;
    float from = _time;
    // A long step can wrap more than once. With length 1, time 0.9 and step 1.3, t starts at 2.2;
    // the pieces are 0.9 to 1, 0 to 1 and 0 to 0.2, and two passes are counted.
    while (t >= len) {
        fireBetween(from, len, false);
        if (root) RootMotionBetween(from, len, rootDelta, rootTurn);
        t -= len;
        from = 0.0f;
        ++_passes;
        if (_endAction) due.push_back(_endAction);
    }
    fireBetween(from, t, false);
    if (root) RootMotionBetween(from, t, rootDelta, rootTurn);
    _time = t;
}

}  // namespace vb
