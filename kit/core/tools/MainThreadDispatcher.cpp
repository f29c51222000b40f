/*
 * Carries work from any thread to the one that runs the component's Update. Enqueue adds to a
 * process-wide queue under a lock, and Update empties it through RunQueued, in the order the
 * actions were added.
 */
#include "kit/core/tools/MainThreadDispatcher.h"

#include <deque>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Brightloop {

VB_COMPONENT(MainThreadDispatcher);

namespace {
std::mutex& QueueLock() {
    static std::mutex m;
    return m;
}
std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> q;
    return q;
}
}  // namespace

MainThreadDispatcher* MainThreadDispatcher::Get() { return Instance(); }

void MainThreadDispatcher::Awake() { vb::DontDestroyOnLoad(gameObject()); }

void MainThreadDispatcher::Update() { RunQueued(); }

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(QueueLock());
    Queue().push_back(std::move(action));
}

// Waiting on the future from the main thread blocks the very update that would complete it.
std::future<bool> MainThreadDispatcher::EnqueueAsync(std::function<void()> action) {
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promise = std::make_shared<std::promise<bool>>();
    std::future<bool> done = promise->get_future();
    Enqueue([promise, action = std::move(action)] {
        try {
            action();
            promise->set_value(true);
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
    return done;
}

void MainThreadDispatcher::RunQueued() {
    std::deque<std::function<void()>> now;
    {
        std::lock_guard<std::mutex> lock(QueueLock());
        // Only the swap happens under the lock, so an action may itself call Enqueue without
        // deadlock; what it adds waits for the next run.
        now.swap(Queue());
    }
    for (auto& action : now) {
        try {
            // A std::exception from one action is logged and the rest still run.
            action();
        } catch (const std::exception& e) {
            vb::Log::Error(std::string("[MainThreadDispatcher] ") + e.what());
        }
    }
}

}  // namespace Brightloop
