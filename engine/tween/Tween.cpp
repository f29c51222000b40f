/*
 * Keeps the clock, delay, loops, callbacks and end of life of a tween, while subclasses supply the
 * value through Startup and ApplyLoop. The manager calls Advance, which uses up the delay and
 * hands the new time to Render; Complete, Goto and Restart reach the same Render with a time of
 * their own. Render turns total time into a loop and a position, shows it and reports callbacks. A
 * kill is final, and since a callback may cause one, Render checks _killed after each callback.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenManager.h"

namespace vb {

Tween::Tween(float duration) : _duration(std::fmax(0.0f, duration)) {}

void Tween::Register(const TweenPtr& tween) { Engine::Module<TweenManager>().Add(tween); }

int Tween::Kill(const std::string& id, bool complete) {
    auto* m = Engine::GetModule<TweenManager>();
    return m ? m->KillWhere([&](const Tween& t) { return t._id == id; }, complete) : 0;
}

// A null target kills nothing: without the check it would match every tween that has no target,
// since _targetKey starts as null.
int Tween::Kill(const void* target, bool complete) {
    auto* m = Engine::GetModule<TweenManager>();
    return m && target ? m->KillWhere([&](const Tween& t) { return t._targetKey == target; }, complete) : 0;
}

int Tween::KillAll(bool complete) {
    auto* m = Engine::GetModule<TweenManager>();
    return m ? m->KillWhere([](const Tween&) { return true; }, complete) : 0;
}

bool Tween::IsTweening(const std::string& id) {
    auto* m = Engine::GetModule<TweenManager>();
    return m && m->AnyWhere([&](const Tween& t) { return t._id == id; });
}

bool Tween::IsTweening(const void* target) {
    auto* m = Engine::GetModule<TweenManager>();
    return m && target && m->AnyWhere([&](const Tween& t) { return t._targetKey == target; });
}

Tween& Tween::SetId(std::string id) {
    _id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    _targetKey = target;
    _targetObject = target;
    // Remembers that there was an object, so TargetDead can tell a target that has gone from one
    // that was not set.
    _hasObjectTarget = target != nullptr;
    return *this;
}

Tween& Tween::SetTarget(const void* key) {
    _targetKey = key;
    _targetObject = nullptr;
    _hasObjectTarget = false;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    _ease = ease;
    _overshoot = overshootOrAmplitude;
    _period = period;
    // EasedFraction prefers a curve, so a leftover one would hide the ease set here.
    _curve = nullptr;
    return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
    _curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    _delay = std::fmax(0.0f, seconds);
    // Once the tween has rendered, a new delay counts only for a later Restart.
    if (!_started) _delayLeft = _delay;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    _loopType = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    _unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool unscaledTime) {
    _updateType = type;
    _unscaled = unscaledTime;
    return *this;
}

void Tween::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    // Advance takes the unscaled time first, the reverse of this method's parameters.
    if (auto* m = Engine::GetModule<TweenManager>()) m->Advance(UpdateType::Manual, unscaledDeltaTime, deltaTime);
}

Tween& Tween::SetAutoKill(bool autoKill) {
    _autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    _onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    _onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    _onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    _onKill = std::move(callback);
    return *this;
}

void Tween::Pause() {
    if (!_killed) _playing = false;
}

void Tween::Play() {
    if (!_killed) _playing = true;
}

void Tween::TogglePause() { _playing ? Pause() : Play(); }

// _started and _startCalled stay set, so captured start values are kept and an OnStart already run
// is not repeated. Rendering at 0 shows the start value while the delay runs again.
void Tween::Restart(bool includeDelay) {
    if (_killed || _inSequence) return;
    _delayLeft = includeDelay ? _delay : 0.0f;
    if (_started) Render(0.0f, false);
    _elapsed = 0;
    _complete = false;
    _playing = true;
}

void Tween::Complete() {
    if (_killed || _complete || _inSequence) return;
    if (TargetDead()) {
        KillSilently();
        return;
    }
    // An endless tween ends with the loop it is in.
    if (_loops < 0) _loops = _completedLoops + 1;
    _delayLeft = 0;
    auto self = shared_from_this();  // a callback may drop the last handle
    if (!Render(Duration(true), true)) return;
    if (_complete && _autoKill) Kill(false);
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    if (complete && !_complete && !_inSequence) {
        bool autoKill = _autoKill;
        _autoKill = false;  // killed just below, once
        Complete();
        _autoKill = autoKill;
        // A callback or a dead target may have ended the tween inside Complete; going on would run
        // OnKill after a silent death.
        if (_killed) return;
    }
    KillSilently();
    if (_onKill) {
        auto callback = std::move(_onKill);
        callback();
    }
}

void Tween::Goto(float seconds, bool andPlay) {
    if (_killed || _inSequence) return;
    if (TargetDead()) {
        KillSilently();
        return;
    }
    _delayLeft = 0;
    float total = Duration(true);
    // An endless tween has no upper limit to clamp to. Landing on the end marks the tween complete
    // without OnComplete, and Advance then skips it until a move back clears the mark.
    Render(Mathf::Clamp(seconds, 0.0f, std::isinf(total) ? seconds : total), false);
    _playing = andPlay;
}

float Tween::Elapsed(bool includeLoops) const {
    if (includeLoops || _duration <= 0) return _elapsed;
    // After 3 loops of 2 s the subtraction below would give 6 - 6 = 0, so a complete tween reports
    // its full 2 s.
    if (_complete) return _duration;
    return _elapsed - _duration * static_cast<float>(_completedLoops);
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return _duration;
    return _loops < 0 ? INFINITY : _duration * static_cast<float>(_loops);
}

float Tween::EasedFraction(int loop, float position) const {
    float p = _duration > 0 ? Mathf::Clamp01(position / _duration) : 1.0f;
    // Mirrored before easing, so a return leg retraces the same curve: a quarter of the way into
    // loop 1, p is 0.75.
    if (_loopType == LoopType::Yoyo && (loop & 1)) p = 1.0f - p;
    if (_curve) return _curve(p);
    Ease ease = _ease == Ease::Unset ? DefaultEase() : _ease;
    return Easing::Evaluate(ease, p, _overshoot, _period);
}

void Tween::Advance(float unscaledDelta, float scaledDelta) {
    if (_killed || !_playing || _complete) return;
    if (TargetDead()) {
        KillSilently();
        return;
    }
    float dt = _unscaled ? unscaledDelta : scaledDelta;
    // With 0.010 s of delay left and a 0.016 s frame, -0.006 remains, so the tween starts 0.006 s
    // in.
    if (_delayLeft > 0) {
        _delayLeft -= dt;
        if (_delayLeft > kTimeSlack) return;
        dt = std::fmax(0.0f, -_delayLeft);  // what is left of the frame after the delay
        _delayLeft = 0;
    }
    if (!Render(_elapsed + dt, true)) return;
    if (_complete && _autoKill) Kill(false);
}

bool Tween::Render(float elapsed, bool callbacks) {
    if (_killed) return false;
    if (TargetDead()) {
        KillSilently();
        return false;
    }
    _renderCallbacks = callbacks;
    // Start values are captured before OnStart runs, and also on a render without callbacks.
    // _startCalled is separate so that OnStart still comes with the first render that reports.
    if (!_started) {
        _started = true;
        Startup();
    }
    if (callbacks && !_startCalled) {
        _startCalled = true;
        if (_onStart) {
            _onStart();
            if (_killed) return false;
        }
    }
    bool endless = _loops < 0;
    float total = Duration(true);
    if (_duration > 0) {
        // Snaps to a loop edge: 0.299995 s of a 0.3 s loop rounds to 1 loop and counts as 0.3, so
        // the loop ends in this frame.
        float boundary = std::round(elapsed / _duration) * _duration;
        if (std::fabs(elapsed - boundary) < kTimeSlack) elapsed = boundary;
    }
    bool finished = !endless && elapsed >= total;
    elapsed = std::fmax(0.0f, finished ? total : elapsed);
    int loop = 0;
    float position = 0;
    if (finished) {
        loop = _loops - 1;
        position = _duration;
    } else if (_duration > 0) {
        loop = static_cast<int>(std::floor(elapsed / _duration));
        position = elapsed - _duration * static_cast<float>(loop);
    }
    int doneLoops = finished ? _loops : loop;
    if (doneLoops < _completedLoops || (!finished && _complete)) {
        // Went back (Restart, Goto): nothing to report.
        _completedLoops = doneLoops;
        _complete = false;
    }
    _elapsed = elapsed;
    // One step may pass several loops: going from 0.5 to 2.5 with 1 s loops, loops 0 and 1 each
    // show their end and report, then loop 2 is shown at 0.5.
    while (_completedLoops < doneLoops) {
        int k = _completedLoops++;
        ApplyLoop(k, _duration);  // each finished loop shows its end before it is reported
        if (_killed) return false;
        if (callbacks && _onStepComplete) {
            _onStepComplete();
            if (_killed) return false;
        }
    }
    if (!finished) {
        ApplyLoop(loop, position);
        if (_killed) return false;
    }
    if (callbacks && _onUpdate) {
        _onUpdate();
        if (_killed) return false;
    }
    if (finished && !_complete) {
        // Set before the callback, so an OnComplete that calls Restart clears it again and the
        // caller does not auto-kill the tween.
        _complete = true;
        if (callbacks && _onComplete) {
            _onComplete();
            if (_killed) return false;
        }
    }
    return true;
}

}  // namespace vb
