#pragma once
#include <functional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/tween/Tween.h"

namespace vb {

// Runs every playing tween once per frame, after the routines. Tweens created during the pass (by
// callbacks) start with the next frame.
class TweenManager : public EngineModule {
public:
    int Order() const override { return 10; }
    void Update() override;
    void OnEngineReset() override;

    void Add(const TweenPtr& tween);
    // Kills the top-level tweens the predicate picks; returns how many.
    int KillWhere(const std::function<bool(const Tween&)>& pick, bool complete);
    bool AnyWhere(const std::function<bool(const Tween&)>& pick) const;
    // Live top-level tweens (playing, paused or waiting for their delay).
    int activeCount() const;

private:
    void Compact();

    std::vector<TweenPtr> _tweens;
    int _depth = 0;  // passes and kills in progress; the list is compacted when it drops to zero
};

}  // namespace vb
