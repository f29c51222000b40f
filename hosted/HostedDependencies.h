#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vb::hosted {

// What the hosted services' native dependencies came to after a check: usable, or why not.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

// The hosted services' dependency check (analytics, remote configuration and push share it). It
// answers on the main thread on a later frame than the call. The program ships with the check of a
// desktop build, which has nothing native to fix: "available" on the next frame.
class HostedDependencies {
public:
    HostedDependencies();
    virtual ~HostedDependencies();
    HostedDependencies(const HostedDependencies&) = delete;
    HostedDependencies& operator=(const HostedDependencies&) = delete;

    using Done = std::function<void(DependencyStatus)>;
    virtual void CheckAndFixDependenciesAsync(Done done);

    int checks() const { return _checks; }

    // The check the game talks to: the shipped one unless another was set.
    static HostedDependencies& Instance();
    // Nothing: back to the shipped check.
    static void SetInstance(HostedDependencies* dependencies);

protected:
    // Runs `answer` on a later frame (after `delay` seconds), unless this object is gone by then.
    void Later(std::function<void()> answer, float delay = 0.0f);
    void CountCheck() { ++_checks; }

private:
    std::shared_ptr<int> _life;
    int _checks = 0;
};

// A check for tests: answers the scripted status after the scripted delay, or never.
class FakeHostedDependencies : public HostedDependencies {
public:
    void Script(DependencyStatus status, float delaySeconds = 0.0f) {
        _status = status;
        _delay = delaySeconds;
        _silent = false;
    }
    void ScriptSilence() { _silent = true; }

    void CheckAndFixDependenciesAsync(Done done) override;

private:
    DependencyStatus _status = DependencyStatus::Available;
    float _delay = 0.0f;
    bool _silent = false;
};

}  // namespace vb::hosted
