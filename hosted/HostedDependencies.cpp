/*
 * Answers dependency checks through a callback on a later frame and hands out the checker in use.
 * Both versions count the call first, then pass the answer to Later, which ties it to the
 * checker's lifetime. The shipped one reports Available, the fake its scripted status.
 */
#include "hosted/HostedDependencies.h"

#include "hosted/DeferredAnswers.h"

namespace vb::hosted {
namespace {

HostedDependencies*& Current() {
    static HostedDependencies* current = nullptr;
    return current;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

// The number is not used; the shared pointer just marks this object as alive.
HostedDependencies::HostedDependencies() : _life(std::make_shared<int>(0)) {}

HostedDependencies::~HostedDependencies() {
    if (Current() == this) Current() = nullptr;
}

HostedDependencies& HostedDependencies::Instance() {
    static HostedDependencies shipped;
    return Current() ? *Current() : shipped;
}

void HostedDependencies::SetInstance(HostedDependencies* dependencies) { Current() = dependencies; }

void HostedDependencies::Later(std::function<void()> answer, float delay) {
    // A weak pointer lets the token expire with this object, so a pending answer does not keep it
    // alive.
    DeferredAnswers::Post(std::move(answer), delay, std::weak_ptr<int>(_life));
}

void HostedDependencies::CheckAndFixDependenciesAsync(Done done) {
    CountCheck();
    Later([done = std::move(done)] {
        if (done) done(DependencyStatus::Available);
    });
}

void FakeHostedDependencies::CheckAndFixDependenciesAsync(Done done) {
    CountCheck();
    // The check is already counted here, though the callback will not run.
    if (_silent) return;
    // Status and delay are taken now, so a later Script call does not change an answer already
    // pending.
    Later([done = std::move(done), status = _status] {
        if (done) done(status);
    }, _delay);
}

}  // namespace vb::hosted
