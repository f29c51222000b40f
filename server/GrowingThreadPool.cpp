/*
 * Runs queued jobs on threads that are added on demand and kept until shutdown. One mutex guards
 * the queue, the thread list and the idle count, which enqueue() compares with the queue length to
 * decide on growth.
 */
#include "server/GrowingThreadPool.h"

#include <system_error>

namespace velbrook::server {

// A limit of 0 becomes 1, or no job would ever run.
GrowingThreadPool::GrowingThreadPool(size_t maxThreads) : _maxThreads(maxThreads > 0 ? maxThreads : 1) {}

GrowingThreadPool::~GrowingThreadPool() { shutdown(); }

void GrowingThreadPool::enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        // With 2 idle threads, a third waiting job starts another.
        if (_jobs.size() > _idle && _threads.size() < _maxThreads) {
            try {
                _threads.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                // Out of threads for now: the job waits for one of those there are.
                if (_threads.empty()) throw;
            }
        }
    }
    _queued.notify_one();
}

void GrowingThreadPool::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(_mutex);
        _shutdown = true;
        // Joining happens outside the lock, which Work() needs to finish; a repeated call finds an
        // empty list.
        threads.swap(_threads);
    }
    _queued.notify_all();
    for (auto& thread : threads)
        if (thread.joinable()) thread.join();
}

size_t GrowingThreadPool::ThreadCount() {
    std::lock_guard lock(_mutex);
    return _threads.size();
}

void GrowingThreadPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            ++_idle;
            _queued.wait(lock, [this] { return _shutdown || !_jobs.empty(); });
            --_idle;
            if (_jobs.empty()) return;  // shutting down with nothing left
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

}  // namespace velbrook::server
