#pragma once
#include "character/MechanicHandoffs.h"
#include "engine/core/Component.h"
#include "mechanics/ResetSubscription.h"

namespace Pellow {

// A pickup the figure collects by touching it; the level counts them. Collected until the next reset.
class Collectable : public vb::Component, public ICollectable {
public:
    // Subscribes to the reset and tags its object "Collectable" (the figure looks for that tag).
    void Start() override;
    void OnDestroy() override;

    virtual void OnReset() { _collected = false; }
    void Collect() override { _collected = true; }
    bool Collected() const override { return _collected; }

protected:
    bool _collected = false;

private:
    ResetSubscription _reset;
};

}  // namespace Pellow
