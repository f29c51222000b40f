#pragma once
#include "engine/core/Event.h"

namespace Brightloop {

// A kit module's events: it started, its own set-up began, and it finished (with its whole subtree).
class BLModuleCallbacks {
public:
    virtual ~BLModuleCallbacks() = default;

    vb::Event<> OnStart;
    vb::Event<> Initialization;
    vb::Event<bool> OnInitialized;

    // Forgets every listener.
    virtual void Clear() {
        OnStart.Clear();
        Initialization.Clear();
        OnInitialized.Clear();
    }
};

}  // namespace Brightloop
