#pragma once
#include "hosted/GadsmeSdk.h"

namespace vb::hosted {

// A scriptable screen-measured network for tests: it initialises after `initDelay` seconds (or never);
// tests raise placement events through the SDK's events.
class FakeGadsmeSdk : public GadsmeSdk {
public:
    float initDelay = 0.0f;
    bool neverInitialize = false;

    void Install() { SetInstance(this); }
    void Reset() {
        initDelay = 0.0f;
        neverInitialize = false;
        _initialized = false;
        ForgetCalls();
    }
    void Start() override {
        GadsmeSdk::Start();
        if (neverInitialize) return;
        Later([this] { _initialized = true; }, initDelay);
    }
};

}  // namespace vb::hosted
