#pragma once
#include <functional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/tween/Tween.h"

namespace vb {

// Runs every playing tween by its timing: once per frame after the routines (Normal), after LateUpdate
// (Late), on each physics step before the simulation (Fixed), or when asked (Manual). Tweens created
// during a pass (by callbacks) start with the next one.
class TweenManager : public EngineModule {
public:
    int Order() const override { return 10; }
    void Update() override;
    void LateUpdate() override;
    void FixedStep() override;
    void OnEngineReset() override;

    // One pass over the tweens of that timing.
    void Advance(UpdateType type, float unscaledDelta, float scaledDelta);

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
