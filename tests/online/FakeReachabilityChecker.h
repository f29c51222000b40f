/*
 * Replaces the reachability checker in tests: it records how it was configured and started, and
 * reports a result only when the test calls Finish or TimeOut.
 */
#pragma once
#include "online/backend/ReachabilityChecker.h"

namespace Pellow::test {

// A checker whose results the test hands over one by one.
class FakeReachabilityChecker : public ReachabilityChecker {
public:
    void Configure(const Settings& s) override { settings = s; }
    void StartContinuous(bool restart) override {
        ++starts;
        restarted = restart;
    }
    NetworkStatus Status() const override { return status; }
    void Update() override {}

    // The status is stored before the event is raised, so a subscriber reading Status() sees the
    // new value.
    void Finish(NetworkStatus s) {
        status = s;
        OnCheckFinished.Invoke();
    }
    void TimeOut(NetworkStatus s) {
        status = s;
        OnCheckTimedOut.Invoke();
    }

    Settings settings;
    NetworkStatus status = NetworkStatus::PendingCheck;
    int starts = 0;
    bool restarted = false;
};

}  // namespace Pellow::test
