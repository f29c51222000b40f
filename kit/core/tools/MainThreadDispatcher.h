#pragma once
#include <functional>
#include <future>

#include "kit/core/BLSingleton.h"

namespace Brightloop {

// Runs actions queued from any thread on the main thread, each frame. Actions queued before the
// dispatcher exists wait for it.
class MainThreadDispatcher : public BLSingleton<MainThreadDispatcher> {
public:
    void Awake() override;
    void Update() override;

    static void Enqueue(std::function<void()> action);
    // Completes with true once the action ran (or with its exception).
    static std::future<bool> EnqueueAsync(std::function<void()> action);
    // Runs what is queued now (the frame does this; tests may too).
    static void RunQueued();
    // The dispatcher, created when none exists (main thread only).
    static MainThreadDispatcher* Get();
};

}  // namespace Brightloop
