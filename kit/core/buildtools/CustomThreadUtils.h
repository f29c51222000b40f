#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kit/core/buildtools/GitProcess.h"

namespace Brightloop {

// Runs build steps one after another, off the main thread.
class CustomThreadUtils {
public:
    // Each process starts when the previous one ended; `action` runs after the last. Waits for all.
    static void ExecuteAsync(const std::function<void()>& action, std::vector<std::shared_ptr<GitProcess>> processes);
    // On one background worker, in order; then logs "Thread finished" and calls `actionWhenFinished`
    // (on the worker). Returns once the worker has been started; Join waits for it.
    static void RunBackgroundThread(std::function<void()> actionWhenFinished, std::vector<std::function<void()>> actions);
    static void Join();
};

}  // namespace Brightloop
