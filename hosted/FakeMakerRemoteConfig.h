#pragma once
#include <string>
#include <utility>
#include <vector>

#include "hosted/MakerRemoteConfig.h"

namespace vb::hosted {

// A maker's remote configuration for tests: the server's values and the fetch's outcome are scripted,
// answers come after the scripted delay (real seconds), and every call is recorded.
class FakeMakerRemoteConfig : public MakerRemoteConfig {
public:
    enum class Outcome { Success, Failure, Throttled, Pending, Canceled };

    // The fetch succeeds with these server values (key, text).
    void ScriptSuccess(Defaults serverValues, float delaySeconds = 0.0f) {
        _outcome = Outcome::Success;
        _server = std::move(serverValues);
        _delay = delaySeconds;
    }
    // The fetch ends with this outcome (throttled until `throttledUntil`).
    void ScriptOutcome(Outcome outcome, float delaySeconds = 0.0f, std::string throttledUntil = {}) {
        _outcome = outcome;
        _delay = delaySeconds;
        _throttledUntil = std::move(throttledUntil);
    }
    // Setting the defaults faults with this error.
    void ScriptDefaultsFault(std::string error) { _defaultsFault = std::move(error); }
    // The platform has no default instance.
    void ScriptNoInstance() { _noInstance = true; }

    // Back to a fresh fake: success without values, no call recorded.
    void ResetScript() {
        Forget();
        _outcome = Outcome::Success;
        _server.clear();
        _delay = 0.0f;
        _throttledUntil.clear();
        _defaultsFault.clear();
        _noInstance = false;
    }

    void SetDefaultsAsync(Defaults defaults, Done done) override;
    void FetchAsync(double cacheAgeSeconds, Done done) override;

protected:
    bool HasInstance() const override { return !_noInstance; }

private:
    Outcome _outcome = Outcome::Success;
    Defaults _server;
    float _delay = 0.0f;
    std::string _throttledUntil;
    std::string _defaultsFault;
    bool _noInstance = false;
};

}  // namespace vb::hosted
