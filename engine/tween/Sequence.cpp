/*
 * Plays nested tweens and callbacks from one timeline. The building methods check CanChange, then
 * record a start time and stretch _duration. During play ApplyLoop turns loop and position into a
 * timeline time, renders the tweens through Show and ShowItem, then calls the callbacks passed
 * since _time.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vb {

std::shared_ptr<Sequence> Tween::NewSequence() {
    auto s = std::make_shared<Sequence>();
    Register(s);
    return s;
}

// Null asks only whether the sequence itself may still change, as intervals and callbacks need.
bool Sequence::CanChange(const TweenPtr& tween) {
    if (started() || !IsActive()) {
        Log::Warning("A sequence cannot change once it has started");
        return false;
    }
    if (tween && (tween.get() == this || tween->_inSequence || tween->_started || !tween->IsActive())) {
        Log::Warning("Only a tween that has not started and is in no other sequence can join a sequence");
        return false;
    }
    return true;
}

// Loops are made finite before the length is read. Placed at 1 with delay 0.5 and length 2, a
// tween starts at 1.5 and the sequence lasts at least 3.5. _lastPlaced leaves the delay out, so a
// joined tween counts its own delay from the same point.
void Sequence::Place(float at, const TweenPtr& tween) {
    tween->_inSequence = true;
    if (tween->_loops < 0) tween->_loops = 1;  // an endless loop has no place on a timeline
    float start = std::fmax(0.0f, at) + tween->_delay;
    float length = tween->Duration(true);
    _items.push_back({tween, start, length});
    _lastPlaced = at;
    _duration = std::fmax(_duration, start + length);
}

Sequence& Sequence::Append(const TweenPtr& tween) {
    if (tween && CanChange(tween)) Place(_duration, tween);
    return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
    if (tween && CanChange(tween)) Place(_lastPlaced, tween);
    return *this;
}

Sequence& Sequence::Insert(float at, const TweenPtr& tween) {
    if (tween && CanChange(tween)) Place(at, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (CanChange(nullptr)) _duration += std::fmax(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!CanChange(nullptr)) return *this;
    seconds = std::fmax(0.0f, seconds);
    for (auto& item : _items) item.start += seconds;
    for (auto& c : _callbacks) c.at += seconds;
    _duration += seconds;
    // Keeps a later Join lined up with the item it follows.
    _lastPlaced += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(_duration, std::move(callback));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (!CanChange(nullptr)) return *this;
    at = std::fmax(0.0f, at);
    _callbacks.push_back({at, std::move(callback)});
    _lastPlaced = at;
    _duration = std::fmax(_duration, at);
    return *this;
}

void Sequence::ApplyLoop(int loop, float position) {
    bool callbacks = renderCallbacks();
    float time = EasedFraction(loop, position) * _duration;
    if (loop != _loop) {
        // Yoyo turns round where it stands, so it needs no rewind.
        if (_loop >= 0 && loopType() != LoopType::Yoyo) {
            // Wrapped round to the start: rewind what played, latest first, quietly.
            Show(0.0f, false, false);
            if (!IsActive()) return;
            // Before the start again, so callbacks at 0 fire in the new loop.
            _time = -1;
        }
        _loop = loop;
    }
    bool forward = time >= _time;
    Show(time, forward, callbacks);
    if (!IsActive()) return;
    if (callbacks) {
        // In timeline order along the direction of play.
        std::vector<const Callback*> due;
        // The time just left is excluded and the one reached included: a callback at 1 fires on
        // the step 0.9 to 1, not again on 1 to 1.1.
        for (auto& c : _callbacks)
            if (forward ? (c.at > _time && c.at <= time) : (c.at >= time && c.at < _time)) due.push_back(&c);
        // Callbacks at the same time keep the order they were added, in both directions. The
        // pointers rely on _callbacks not growing during the calls.
        std::stable_sort(due.begin(), due.end(),
                         [forward](const Callback* a, const Callback* b) { return forward ? a->at < b->at : a->at > b->at; });
        for (const Callback* c : due) {
            if (c->call) c->call();
            if (!IsActive()) return;
        }
    }
    // Shown quietly at the start (a restart): the callbacks at 0 are due again.
    _time = (time == 0.0f && !callbacks) ? -1.0f : time;
}

// Where tweens share a property, the last placed wins going forward and the first placed going
// back, which restores the earliest start value.
void Sequence::Show(float time, bool forward, bool callbacks) {
    if (forward) {
        for (size_t i = 0; i < _items.size() && IsActive(); ++i) ShowItem(_items[i], time, callbacks);
    } else {
        for (size_t i = _items.size(); i-- > 0 && IsActive();) ShowItem(_items[i], time, callbacks);
    }
}

void Sequence::ShowItem(Item& item, float time, bool callbacks) {
    Tween& tween = *item.tween;
    if (!tween.IsActive()) return;  // killed on its own (its target died)
    float local = time - item.start;
    // Snaps rounding errors to the exact ends, so a tween finishes fully.
    if (std::fabs(local) < kTimeSlack) local = 0;
    if (std::fabs(local - item.length) < kTimeSlack) local = item.length;
    if (local < 0) {
        if (item.shown <= 0) return;  // not reached yet, or already back at its start
        local = 0;
    }
    local = std::fmin(local, item.length);
    // A finished tween stays at its length and is not rendered again, leaving its property free
    // for others.
    if (local == item.shown) return;
    item.shown = local;
    tween.Render(local, callbacks);
}

}  // namespace vb
