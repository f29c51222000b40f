#pragma once

namespace Pellow {

enum class InitializationStatus { NOT_INITIALIZED = 0, INITIALIZING = 1, COMPLETED = 2 };

// The kit's mediation module as the start-up sees it: only its initialisation status. This build
// has no mediation network to bring up, so the module reports COMPLETED from the start.
class BLMax {
public:
    static InitializationStatus Status() { return _status; }
    // The module's own initialisation moves it; tests hold the start-up on it.
    static void SetInitializationStatus(InitializationStatus status) { _status = status; }

private:
    static inline InitializationStatus _status = InitializationStatus::COMPLETED;
};

}  // namespace Pellow
