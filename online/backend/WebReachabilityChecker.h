#pragma once
#include <chrono>
#include <memory>

#include "online/backend/ReachabilityChecker.h"

namespace Pellow {

// The reachability checker on the web client: GETs the test address and compares the whole reply
// with the expected text (another reply: a walled garden; none: no connection). Times are real
// time, since the network is.
class WebReachabilityChecker : public ReachabilityChecker {
public:
    WebReachabilityChecker();
    ~WebReachabilityChecker() override;
    void Configure(const Settings& settings) override { _settings = settings; }
    void StartContinuous(bool restart) override;
    NetworkStatus Status() const override { return _status; }
    void Update() override;
    bool running() const { return _running; }

private:
    using Clock = std::chrono::steady_clock;
    void StartCheck();
    void Finish(NetworkStatus status);

    Settings _settings;
    NetworkStatus _status = NetworkStatus::PendingCheck;
    bool _running = false;
    bool _inFlight = false;
    // Bumped for every check, so that the answer of an abandoned one is dropped.
    int _check = 0;
    Clock::time_point _started{};
    Clock::time_point _next{};
    std::shared_ptr<WebReachabilityChecker*> _self;
};

}  // namespace Pellow
