#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace velbrook::server {

class Database;

// Runs writing requests one after another on one thread, as many as are waiting in one
// transaction, each inside a savepoint of its own: a refused request rolls back alone, and the
// commit is shared. Callers wait for their own request's outcome.
class WriteQueue {
public:
    explicit WriteQueue(Database& db);
    ~WriteQueue();
    // Runs `job` in the next batch; rethrows what it threw (its writes then undone).
    void Run(std::function<void()> job);

private:
    struct Pending {
        std::function<void()> Job;
        std::promise<void> Done;
        std::exception_ptr Error;
    };
    void Loop();

    Database& _db;
    std::mutex _mutex;
    std::condition_variable _queued;
    std::deque<Pending> _queue;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace velbrook::server
