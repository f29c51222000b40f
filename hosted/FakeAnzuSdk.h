#pragma once
#include "hosted/AnzuSdk.h"

namespace vb::hosted {

// A scriptable texture-streaming network for tests: ready, or a configuration error, on the next frame.
class FakeAnzuSdk : public AnzuSdk {
public:
    std::string configurationError;  // empty: ready

    void Install() { SetInstance(this); }
    void Reset() {
        configurationError.clear();
        ForgetCalls();
    }
    void Start() override {
        AnzuSdk::Start();
        Later([this] {
            if (configurationError.empty())
                OnReady.Invoke();
            else
                OnConfigurationError.Invoke(configurationError);
        });
    }
};

}  // namespace vb::hosted
