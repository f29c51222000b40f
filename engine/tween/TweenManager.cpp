/*
 * Holds the running tweens in one list and, for each timing, passes the frame or step times to
 * those that use it. Callbacks may add or kill tweens during a pass, so passes walk by index up to
 * the starting size, and dead entries are erased only when the outermost pass ends.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace vb {

void TweenManager::Add(const TweenPtr& tween) {
    if (tween) _tweens.push_back(tween);
}

void TweenManager::Update() { Advance(UpdateType::Normal, Time::unscaledDeltaTime(), Time::deltaTime()); }

void TweenManager::LateUpdate() { Advance(UpdateType::Late, Time::unscaledDeltaTime(), Time::deltaTime()); }

void TweenManager::FixedStep() {
    float step = Time::fixedDeltaTime();
    float scale = Time::timeScale();
    // A step of 0.02 at a time scale of 0.5 gives 0.04 unscaled; a scale of 0 would divide by
    // zero, so the plain step is used.
    Advance(UpdateType::Fixed, scale > 0 ? step / scale : step, step);
}

void TweenManager::Advance(UpdateType type, float unscaledDelta, float scaledDelta) {
    ++_depth;
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy: callbacks may add tweens (moving the list) or drop the last outside handle.
        TweenPtr t = _tweens[i];
        if (!t->inSequence() && t->updateType() == type) t->Advance(unscaledDelta, scaledDelta);
    }
    --_depth;
    Compact();
}

int TweenManager::KillWhere(const std::function<bool(const Tween&)>& pick, bool complete) {
    ++_depth;
    int killed = 0;
    size_t n = _tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = _tweens[i];
        if (!t->IsActive() || t->inSequence() || !pick(*t)) continue;
        t->Kill(complete);
        ++killed;
    }
    --_depth;
    Compact();
    return killed;
}

// A completed tween kept by SetAutoKill(false) does not count here, though activeCount includes
// it.
bool TweenManager::AnyWhere(const std::function<bool(const Tween&)>& pick) const {
    for (auto& t : _tweens)
        if (t->IsActive() && !t->inSequence() && !t->IsComplete() && !t->TargetDead() && pick(*t)) return true;
    return false;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (auto& t : _tweens)
        if (t->IsActive() && !t->inSequence() && !t->TargetDead()) ++n;
    return n;
}

void TweenManager::OnEngineReset() {
    // Every target is gone: drop the tweens without running their callbacks.
    for (auto& t : _tweens) t->KillSilently();
    _tweens.clear();
}

void TweenManager::Compact() {
    // An outer pass is still indexing the list, and erasing now would shift tweens under it.
    if (_depth > 0) return;
    std::erase_if(_tweens, [](const TweenPtr& t) { return !t->IsActive() || t->inSequence(); });
}

}  // namespace vb
