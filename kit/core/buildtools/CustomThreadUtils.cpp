/*
 * Runs lists of steps on background threads kept in one shared list. RunBackgroundThread adds a
 * worker, Join waits for the collected workers, and ExecuteAsync turns git processes into steps
 * and then does both, so it blocks its caller.
 */
#include "kit/core/buildtools/CustomThreadUtils.h"

#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace Brightloop {

namespace {
std::mutex& Lock() {
    static std::mutex m;
    return m;
}
std::vector<std::thread>& Workers() {
    static std::vector<std::thread> w;
    return w;
}
}  // namespace

void CustomThreadUtils::ExecuteAsync(const std::function<void()>& action, std::vector<std::shared_ptr<GitProcess>> processes) {
    RunBackgroundThread(action, [&] {
        std::vector<std::function<void()>> steps;
        for (auto& p : processes)
            steps.emplace_back([p] {
                // An exception leaving the thread would end the program; once logged, the next
                // process still runs.
                try {
                    p->Run();
                } catch (const std::exception& e) {
                    vb::Log::Error(e.what());
                }
            });
        return steps;
    }());
    Join();
}

void CustomThreadUtils::RunBackgroundThread(std::function<void()> actionWhenFinished, std::vector<std::function<void()>> actions) {
    std::lock_guard<std::mutex> lock(Lock());
    Workers().emplace_back([done = std::move(actionWhenFinished), steps = std::move(actions)] {
        for (auto& step : steps) step();
        vb::Log::Info("Thread finished");
        if (done) done();
    });
}

void CustomThreadUtils::Join() {
    std::vector<std::thread> workers;
    {
        // Joining happens outside the lock, so a running step can still start another worker,
        // which a later Join collects.
        std::lock_guard<std::mutex> lock(Lock());
        workers.swap(Workers());
    }
    for (auto& w : workers) w.join();
}

}  // namespace Brightloop
