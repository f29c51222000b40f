#pragma once
#include <string>

#include "engine/core/Event.h"

namespace Pellow {

// How well the device reaches the internet, as the reachability checker last found it.
enum class NetworkStatus { PendingCheck = 0, NotReachable = 1, WalledGarden = 2, Connected = 3 };

// Checks, again and again, whether a test address answers the expected text. Driven once per frame
// by its owner; tells the owner after every check and when a check takes longer than its time-out
// (after which it starts the check again by itself).
class ReachabilityChecker {
public:
    struct Settings {
        std::string url;           // the test address (GET)
        std::string expectedBody;  // the whole reply that means connected
        float checkInterval = 10.0f;
        float checkIntervalNoConnection = 1.0f;
        float timeout = 5.0f;
        bool debugLogging = false;
    };

    virtual ~ReachabilityChecker() = default;
    virtual void Configure(const Settings& settings) = 0;
    // Starts checking and keeps at it after a success; `restart` stops a check under way first.
    virtual void StartContinuous(bool restart) = 0;
    virtual NetworkStatus Status() const = 0;
    // Once per frame.
    virtual void Update() = 0;

    vb::Event<> OnCheckFinished;
    vb::Event<> OnCheckTimedOut;
};

}  // namespace Pellow
