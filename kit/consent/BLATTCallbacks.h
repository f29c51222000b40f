#pragma once
#include "engine/core/Event.h"
#include "kit/core/BLModuleCallbacks.h"

namespace Brightloop {

// The tracking-authorisation modules' events: show the request.
class BLATTCallbacks : public BLModuleCallbacks {
public:
    vb::Event<> Show;

    void Clear() override {
        BLModuleCallbacks::Clear();
        Show.Clear();
    }
};

}  // namespace Brightloop
