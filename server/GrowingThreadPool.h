#pragma once
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace velbrook::server {

// The server's connection threads: started one at a time, only when a connection finds none free,
// up to `maxThreads`, and kept. A pool of all of them at once (hundreds, for held polls) costs the
// machine a burst of thread starts as the server comes up, just when a game started beside it is
// loading; most of them are never needed.
class GrowingThreadPool : public httplib::TaskQueue {
public:
    explicit GrowingThreadPool(size_t maxThreads);
    ~GrowingThreadPool() override;
    GrowingThreadPool(const GrowingThreadPool&) = delete;
    GrowingThreadPool& operator=(const GrowingThreadPool&) = delete;

    // Queues the connection's work; a thread is added when every one is busy and the limit allows.
    void enqueue(std::function<void()> job) override;
    // Lets the threads finish what is queued, then joins them.
    void shutdown() override;

    size_t ThreadCount();

private:
    void Work();

    const size_t _maxThreads;
    std::mutex _mutex;
    std::condition_variable _queued;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    size_t _idle = 0;
    bool _shutdown = false;
};

}  // namespace velbrook::server
